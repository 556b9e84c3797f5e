/*
 * Words one entry of the waiting list, whose party is either a person or unassigned work. The name
 * and id depend on the party, the detail on the blocker count, common kind and average wait.
 */
#include "core/models/momentum/WaitingOnRow.hpp"

#include "core/models/responsibility/TaskFlowWaitBand.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede {

std::string WaitingOnRow::id() const {
    // The fixed text gives all unassigned work one shared id.
    if (const auto* person = std::get_if<Person>(&party)) return person->id.rawValue;
    return "unassigned";
}

std::string WaitingOnRow::name() const {
    if (const auto* person = std::get_if<Person>(&party)) return person->name;
    return "Unassigned work";
}

std::string WaitingOnRow::shownName() const {
    // Unlike name(), which returns the raw name, this isolates and bounds it for placing inside
    // other text.
    if (const auto* person = std::get_if<Person>(&party)) return IsolatedText::bounded(person->name);
    return "Unassigned work";
}

std::string WaitingOnRow::noun(std::optional<BlockerKind> kind, std::int64_t count) {
    const bool one = count == 1;
    // Without a kind the general word is used; a count of 0 takes the plural, as in "0 blockers".
    if (!kind) return one ? "blocker" : "blockers";
    switch (*kind) {
    case BlockerKind::dependency: return one ? "dependency" : "dependencies";
    case BlockerKind::decision: return one ? "decision" : "decisions";
    case BlockerKind::meeting: return one ? "meeting" : "meetings";
    case BlockerKind::review: return one ? "review" : "reviews";
    }
    return one ? "blocker" : "blockers";
}

std::string WaitingOnRow::detail() const {
    std::string text = std::to_string(blockerCount) + " " + noun(commonKind, blockerCount);
    // The wait is added only when known: 3 reviews averaging 2 days give "3 reviews · 2 days", and
    // without an average just "3 reviews".
    if (!averageWaitingDays) return text;
    if (*averageWaitingDays == 0) return text + " \u00B7 under a day";
    if (*averageWaitingDays == 1) return text + " \u00B7 1 day";
    return text + " \u00B7 " + std::to_string(*averageWaitingDays) + " days";
}

bool WaitingOnRow::isLongWait() const {
    // Follows the same rule as TaskFlowStall::isLongWait, applied to the average.
    if (!averageWaitingDays || *averageWaitingDays < 0) return false;
    const auto band = TaskFlowWaitBands::classify(averageWaitingDays);
    return band && isLongOrWorse(*band);
}

}  // namespace dovede
