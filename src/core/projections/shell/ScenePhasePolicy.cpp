/*
 * Maps a change of the window's phase to the work it starts; no state is kept, so the caller
 * passes the previous phase each time.
 */
#include "core/projections/shell/ScenePhasePolicy.hpp"

namespace dovede::ScenePhasePolicy {

ScenePhaseReaction reaction(std::optional<ScenePhase> previous, ScenePhase next) {
    if (!previous || *previous == next) {
        return ScenePhaseReaction::none;
    }
    switch (next) {
        case ScenePhase::active: return ScenePhaseReaction::refreshSharedWorkspace;
        case ScenePhase::background: return ScenePhaseReaction::exportWorldModelEvents;
        case ScenePhase::inactive: return ScenePhaseReaction::none;
    }
    return ScenePhaseReaction::none;
}

bool resignsActive(std::optional<ScenePhase> previous, ScenePhase next) {
    // An absent `previous` compares unequal to active, so a first report never counts as leaving.
    return previous == ScenePhase::active && next != ScenePhase::active;
}

}  // namespace dovede::ScenePhasePolicy
