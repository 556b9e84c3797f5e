/*
 * Judges how long a stall has lasted and words it for the headline.
 */
#include "core/models/momentum/TaskFlowStall.hpp"

#include "core/models/momentum/BlockerKindPhrases.hpp"
#include "core/models/responsibility/TaskFlowWaitBand.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede {

bool TaskFlowStall::isLongWait() const {
    // A missing or negative count is never long and does not reach the band table.
    if (!waitingDays || *waitingDays < 0) return false;
    const auto band = TaskFlowWaitBands::classify(waitingDays);
    return band && isLongOrWorse(*band);
}

std::string TaskFlowStall::headlinePhrase() const {
    if (const auto* blocker = std::get_if<BlockerCause>(&cause)) {
        // Ownership by the viewer is checked before the name, so a viewer's own blocker gets the
        // self-owned phrase even when ownerName is set.
        if (ownedByViewer) return std::string(BlockerKindPhrases::selfOwnedPhrase(blocker->kind));
        // The holder's name is theirs: isolated and bounded, it cannot reorder or overrun
        // the headline around it.
        if (ownerName) {
            return std::string(BlockerKindPhrases::waitingPhrase(blocker->kind)) + " " + IsolatedText::bounded(*ownerName);
        }
        switch (blocker->kind) {
        case BlockerKind::dependency: return "an unassigned dependency";
        case BlockerKind::decision: return "an unassigned decision";
        case BlockerKind::meeting: return "an unscheduled meeting";
        case BlockerKind::review: return "an unassigned review";
        }
    }
    // Only a status cause may arrive here, since std::get throws for the other alternative; a new
    // blocker kind therefore needs its own case in the switch above.
    const auto status = std::get<StatusCause>(cause).status;
    if (status == WorkStatus::needsDecision) return "an unassigned decision";
    if (status == WorkStatus::meetingRequired) return "a meeting";
    return "an unnamed blocker";
}

}  // namespace dovede
