/*
 * Builds the texts and the tone of one blocker row, and the message that nudges its owner. The
 * labels are composed from each other: the owner label feeds the waiting and reason lines, and the
 * owner's first name feeds both the button title and the message greeting. Missing optional values
 * select a fallback wording.
 */
#include "core/models/momentum/MomentumBlockerRow.hpp"

#include "core/models/momentum/BlockerKindPhrases.hpp"
#include "core/models/responsibility/TaskFlowWaitBand.hpp"

namespace dovede {

namespace MomentumWaitingAge {

std::string shortLabel(std::int64_t days) { return days >= 1 ? std::to_string(days) + "d" : "<1d"; }

}  // namespace MomentumWaitingAge

std::string MomentumBlockerRow::ownerLabel() const { return ownerName ? *ownerName : "Unassigned"; }

// The owner's ID decides here, not the name. Without an ID, the blocker kind tells a blocker
// nobody owns from a task that only its status stalls.
std::string MomentumBlockerRow::waitingPartyLabel() const {
    if (ownerID) return "Waiting on " + ownerLabel();
    return blockerKind ? "Unassigned blocker" : "Status is stalled";
}

SignalTone MomentumBlockerRow::waitingTone() const {
    // A missing or negative wait stays neutral and never reaches the band classification.
    if (!waitingDays || *waitingDays < 0) return SignalTone::neutral;
    const auto band = TaskFlowWaitBands::classify(waitingDays);
    if (band == TaskFlowWaitBand::critical) return SignalTone::critical;
    if (band == TaskFlowWaitBand::long_) return SignalTone::warning;
    return SignalTone::neutral;
}

std::string MomentumBlockerRow::waitingChipLabel() const {
    if (!waitingDays) return "Stalled";
    return "Stalled \u00B7 " + MomentumWaitingAge::shortLabel(*waitingDays);
}

std::string MomentumBlockerRow::reasonOwnerLine() const {
    // No blocker kind means the status alone stalls the task, so the fixed status label stands in
    // for the reason.
    const std::string reason = blockerKind ? std::string(BlockerKindPhrases::momentumReasonLabel(*blockerKind))
                                           : std::string(statusOnlyReasonLabel);
    return reason + " \u00B7 " + ownerLabel();
}

std::optional<std::string> MomentumBlockerRow::downstreamChipLabel() const {
    if (downstreamCount <= 0) return std::nullopt;
    return "Blocks " + std::to_string(downstreamCount);
}

std::optional<std::string> MomentumBlockerRow::ownerFirstName() const {
    if (!ownerName) return std::nullopt;
    const std::string& name = *ownerName;
    std::size_t start = name.find_first_not_of(' ');
    // An empty name or one made only of blanks has no first word, so callers use their wording
    // without a name.
    if (start == std::string::npos) return std::nullopt;
    const std::size_t end = name.find(' ', start);
    // For "  Ana Lee", start is 2 and end is 5, so 3 characters are taken: "Ana". A single word
    // has no blank after it and runs to the end of the string.
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string MomentumBlockerRow::nudgeActionTitle() const {
    const auto first = ownerFirstName();
    return first ? "Nudge " + *first : "Nudge owner";
}

namespace MomentumNudgeMessage {

namespace {

// Each clause ends in "on" because the subject from nudgeSubject follows directly.
std::string nudgeWaitClause(std::optional<std::int64_t> days) {
    if (!days) return "is waiting on";
    if (*days == 0) return "has been waiting under a day on";
    if (*days == 1) return "has been waiting 1 day on";
    return "has been waiting " + std::to_string(*days) + " days on";
}

// Addresses the owner as "you", since the owner is the one who reads the message.
std::string_view nudgeSubject(std::optional<BlockerKind> kind) {
    if (!kind) return "this blocker";
    switch (*kind) {
    case BlockerKind::dependency: return "a dependency on you";
    case BlockerKind::decision: return "your decision";
    case BlockerKind::meeting: return "a conversation with you";
    case BlockerKind::review: return "your review";
    }
    return "this blocker";
}

}  // namespace

std::string shareText(const MomentumBlockerRow& row) {
    std::string text;
    // The greeting is left out when there is no first name, and the message then opens with the
    // quoted title.
    if (const auto first = row.ownerFirstName()) text += "Hi " + *first + " \u2014 ";
    text += "\u201C" + row.title + "\u201D ";
    // For the title "Logo", 3 days and a decision, the sentence reads: “Logo” has been waiting 3
    // days on your decision.
    text += nudgeWaitClause(row.waitingDays);
    text += " ";
    text += nudgeSubject(row.blockerKind);
    text += ". Anything you need from me to move it?";
    return text;
}

}  // namespace MomentumNudgeMessage

}  // namespace dovede
