#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/models/headsup/HeadsUpSentence.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One entry of the heads-up inbox: something that waits on the viewer. Its identity and
// its spoken form follow from its other fields and are computed when it is made.
class HeadsUpItem {
public:
    // What the entry is about.
    struct Ref {
        // An operating assumption that affects the viewer.
        struct Assumption {
            AssumptionID id;
            friend bool operator==(const Assumption&, const Assumption&) = default;
            std::size_t hashValue() const { return Hasher{}.combine(id).finalize(); }
        };
        // The blocker of the work item with this identifier.
        struct Blocker {
            WorkItemID id;
            friend bool operator==(const Blocker&, const Blocker&) = default;
            std::size_t hashValue() const { return Hasher{}.combine(id).finalize(); }
        };
        // The viewer's own assumption, challenged and waiting on the viewer's answer.
        struct ChallengeResponse {
            AssumptionID id;
            friend bool operator==(const ChallengeResponse&, const ChallengeResponse&) = default;
            std::size_t hashValue() const { return Hasher{}.combine(id).finalize(); }
        };
        using Value = std::variant<Assumption, Blocker, ChallengeResponse>;

        Value value;

        static Ref assumption(AssumptionID id) { return Ref{Assumption{std::move(id)}}; }
        static Ref blocker(WorkItemID id) { return Ref{Blocker{std::move(id)}}; }
        static Ref challengeResponse(AssumptionID id) { return Ref{ChallengeResponse{std::move(id)}}; }

        // "assumption:…", "blocker:…" or "challenge:…" followed by the raw identifier.
        std::string rowID() const;

        friend bool operator==(const Ref&, const Ref&) = default;
        std::size_t hashValue() const;
    };

    HeadsUpItem(Ref ref, HeadsUpItemKind kind, HeadsUpSentence sentence, std::optional<std::string> detailPrompt,
                std::optional<std::string> detail, std::vector<std::string> metaFragments,
                std::optional<Instant> waitingSince, std::int64_t impact);

    const Ref& ref() const { return ref_; }
    HeadsUpItemKind kind() const { return kind_; }
    const HeadsUpSentence& sentence() const { return sentence_; }
    const std::optional<std::string>& detailPrompt() const { return detailPrompt_; }
    const std::optional<std::string>& detail() const { return detail_; }
    const std::vector<std::string>& metaFragments() const { return metaFragments_; }
    // Since when the item waits; leads the inbox order.
    const std::optional<Instant>& waitingSince() const { return waitingSince_; }
    // Orders items of equal age, higher first.
    std::int64_t impact() const { return impact_; }
    // The sentence, the prompt and detail when present, then the fragments, joined by ". ".
    const std::string& accessibilityText() const { return accessibilityText_; }

    // The row identifier, the item's identity in lists and selections.
    std::string id() const { return ref_.rowID(); }

    friend bool operator==(const HeadsUpItem&, const HeadsUpItem&) = default;
    std::size_t hashValue() const;

private:
    Ref ref_;
    HeadsUpItemKind kind_;
    HeadsUpSentence sentence_;
    std::optional<std::string> detailPrompt_;
    std::optional<std::string> detail_;
    std::vector<std::string> metaFragments_;
    std::optional<Instant> waitingSince_;
    std::int64_t impact_;
    std::string accessibilityText_;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::HeadsUpItem::Ref::Assumption);
DOVEDE_STD_HASH(dovede::HeadsUpItem::Ref::Blocker);
DOVEDE_STD_HASH(dovede::HeadsUpItem::Ref::ChallengeResponse);

// Defined once the cases are hashable: the case's position, then its payload.
inline std::size_t dovede::HeadsUpItem::Ref::hashValue() const { return Hasher{}.combine(value).finalize(); }

DOVEDE_STD_HASH(dovede::HeadsUpItem::Ref);
DOVEDE_STD_HASH(dovede::HeadsUpItem);
