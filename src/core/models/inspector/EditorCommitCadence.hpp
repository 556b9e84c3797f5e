#pragma once

namespace dovede::EditorCommitCadence {

// Seconds the task editor waits after the last keystroke before saving a local project's
// blocker.
inline constexpr double local = 0.45;
// The pause for shared projects, whose every save is a server round trip.
inline constexpr double shared = 5.0;

}  // namespace dovede::EditorCommitCadence
