/*
 * Builds the values an inbox entry derives from its other fields: its row identifier and its
 * spoken text.
 */
#include "core/models/headsup/HeadsUpItem.hpp"

namespace dovede {

// The prefix keeps rows apart when two cases hold the same identifier: "a1" gives "assumption:a1"
// or "challenge:a1". A fourth case added to the union would reach the last line, where std::get
// throws.
std::string HeadsUpItem::Ref::rowID() const {
    if (const auto* assumption = std::get_if<Assumption>(&value)) return "assumption:" + assumption->id.rawValue;
    if (const auto* blocker = std::get_if<Blocker>(&value)) return "blocker:" + blocker->id.rawValue;
    return "challenge:" + std::get<ChallengeResponse>(value).id.rawValue;
}

HeadsUpItem::HeadsUpItem(Ref ref, HeadsUpItemKind kind, HeadsUpSentence sentence,
                         std::optional<std::string> detailPrompt, std::optional<std::string> detail,
                         std::vector<std::string> metaFragments, std::optional<Instant> waitingSince,
                         std::int64_t impact)
    : ref_(std::move(ref)),
      kind_(kind),
      sentence_(std::move(sentence)),
      detailPrompt_(std::move(detailPrompt)),
      detail_(std::move(detail)),
      metaFragments_(std::move(metaFragments)),
      waitingSince_(waitingSince),
      impact_(impact) {
    // A present but empty prompt or detail still takes its place in the list.
    accessibilityText_ = sentence_.plainText();
    // The separator goes before each part, so none trails. Sentence "S", an empty prompt, detail
    // "D" and fragment "x" give "S. . D. x".
    const auto append = [this](const std::string& part) {
        accessibilityText_ += ". ";
        accessibilityText_ += part;
    };
    if (detailPrompt_) append(*detailPrompt_);
    if (detail_) append(*detail_);
    for (const auto& fragment : metaFragments_) append(fragment);
}

// Covers the same members as the defaulted equality, so equal items hash equal.
std::size_t HeadsUpItem::hashValue() const {
    return Hasher{}
        .combineAll(ref_, kind_, sentence_, detailPrompt_, detail_, metaFragments_, waitingSince_, impact_,
                    accessibilityText_)
        .finalize();
}

}  // namespace dovede
