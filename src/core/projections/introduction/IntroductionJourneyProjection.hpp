#pragma once

#include <cstdint>
#include <optional>

#include "core/models/introduction/IntroductionJourneyStage.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// Reads where the user stands in the "Start Here" story from the project's introduction
// version and its current snapshot. Pure: recomputed on every call, so undoing a step
// moves the stage back.
namespace dovede::IntroductionJourneyProjection {

// The stage for a project seeded with `introductionVersion` (absent: not an introduction).
IntroductionJourneyStage stage(std::optional<std::int64_t> introductionVersion, const WorkspaceSnapshot& snapshot);

// The stage of `project`'s introduction version; `notIntroduction` without a project.
IntroductionJourneyStage stage(const WorkspaceProject* project, const WorkspaceSnapshot& snapshot);

// The tasks the user added beyond the story: every task except the two story tasks and
// the tasks linked as unblocking the blocked one, whatever their status. 0 without a
// project or for a project that is not a supported introduction.
std::int64_t userContentCount(const WorkspaceProject* project, const WorkspaceSnapshot& snapshot);

}  // namespace dovede::IntroductionJourneyProjection
