#pragma once

#include <expected>
#include <string_view>

#include "core/models/introduction/IntroductionGraduationPlan.hpp"
#include "core/models/projects/WorkspaceProjectPersistenceError.hpp"

namespace dovede::IntroductionGraduationProjection {

// Plans turning the live "Start Here" demo `demoProjectID` into a new project of the
// user's own named `name` (trimmed), identified by `newProjectID`, at `now`: the demo is
// deleted, the new project appended and made active. Fails with `emptyProjectName`,
// `projectNotFound` (the demo is not a live introduction project) or
// `projectAlreadyExists` (the new identifier is taken). Pure.
std::expected<IntroductionGraduationPlan, WorkspaceProjectPersistenceError> plan(
    const ProjectID& demoProjectID, std::string_view name, const WorkspaceProjectCatalog& catalog,
    const ProjectID& newProjectID, Instant now);

}  // namespace dovede::IntroductionGraduationProjection
