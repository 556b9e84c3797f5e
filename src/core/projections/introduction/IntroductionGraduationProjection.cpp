/*
 * Works out the catalog that replaces the demo with the user's first project, without saving
 * anything. Input is checked first, then a copy of the catalog is changed and returned together
 * with the new project and the effects the caller has to carry out.
 */
#include "core/projections/introduction/IntroductionGraduationProjection.hpp"

#include <algorithm>

#include "core/support/text/Text.hpp"

namespace dovede::IntroductionGraduationProjection {

std::expected<IntroductionGraduationPlan, WorkspaceProjectPersistenceError> plan(
    const ProjectID& demoProjectID, std::string_view name, const WorkspaceProjectCatalog& catalog,
    const ProjectID& newProjectID, Instant now) {
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) return std::unexpected(WorkspaceProjectPersistenceError::emptyProjectName());
    if (!text::isValidUTF8(trimmedName)) return std::unexpected(WorkspaceProjectPersistenceError::invalidProjectName());

    // Changes go to a copy, so the caller's catalog is the same after success and failure.
    WorkspaceProjectCatalog planned = catalog;
    auto demo = std::find_if(planned.projects.begin(), planned.projects.end(), [&](const WorkspaceProject& p) {
        return p.id == demoProjectID && !p.isDeleted() && p.isIntroduction();
    });
    if (demo == planned.projects.end()) {
        return std::unexpected(WorkspaceProjectPersistenceError::projectNotFound(demoProjectID));
    }
    if (catalog.project(newProjectID) != nullptr) {
        return std::unexpected(WorkspaceProjectPersistenceError::projectAlreadyExists(newProjectID));
    }

    // The demo is marked before the new project is appended, because push_back may reallocate the
    // vector and invalidate this iterator. Its entry stays in the list with a deletion time.
    demo->deletedAt = now;
    demo->updatedAt = now;
    WorkspaceProject created{newProjectID, trimmedName, now, now, now};
    planned.projects.push_back(created);
    planned.activeProjectID = newProjectID;
    return IntroductionGraduationPlan{
        std::move(planned),
        std::move(created),
        {IntroductionGraduationEffect::prepareLocalStorage(newProjectID), IntroductionGraduationEffect::saveCatalog()},
    };
}

}  // namespace dovede::IntroductionGraduationProjection
