#pragma once

#include <optional>

#include "core/models/shell/ScenePhase.hpp"
#include "core/models/shell/ScenePhaseReaction.hpp"

namespace dovede::ScenePhasePolicy {

// The reaction to the window's phase becoming `next`. The first phase the window reports
// (`previous` absent) starts nothing, and neither does a report of the phase it already
// had. The reaction looks at nothing else: whether the user is signed in or the project
// is shared is for the operations it starts to decide.
ScenePhaseReaction reaction(std::optional<ScenePhase> previous, ScenePhase next);

// Whether the application stops being the active one: then the pending shared edit is sent
// at once rather than left to its edit window, which may not run out before the user is
// gone. Only a phase seen as active can be left.
bool resignsActive(std::optional<ScenePhase> previous, ScenePhase next);

}  // namespace dovede::ScenePhasePolicy
