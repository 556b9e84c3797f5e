/*
 * Words the tab badges' details, choosing singular for exactly 1 and plural for other counts, 0
 * included.
 */
#include "core/models/momentum/MomentumTabBadgeCopy.hpp"

namespace dovede::MomentumTabBadgeCopy {

std::string tasksBlockingYou(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " stalled task" : " stalled tasks") +
           " in this device's copy of the project.";
}

std::string tasksYoureBlocking(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " blocker" : " blockers") + " you hold, counted on this device.";
}

// The flag changes what count means: stalled tasks for local signals, people with a reading for
// workspace signals. Callers must pass the matching figure.
std::string teamPressure(std::int64_t count, bool visibleOnly) {
    if (visibleOnly) {
        return std::to_string(count) + (count == 1 ? " stalled task" : " stalled tasks") +
               " \u2014 visible local signals only.";
    }
    return std::to_string(count) + (count == 1 ? " person" : " people") +
           " with a pressure reading \u2014 workspace signals.";
}

}  // namespace dovede::MomentumTabBadgeCopy
