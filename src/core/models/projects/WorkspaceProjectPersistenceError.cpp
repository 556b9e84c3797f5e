/*
 * Words each project storage failure as text for the user, choosing the sentence by the
 * alternative the variant holds and adding the stored detail, version or identifier where the
 * sentence has room for it.
 */
#include "core/models/projects/WorkspaceProjectPersistenceError.hpp"

#include "core/support/types/Overloaded.hpp"
#include "core/support/files/ProjectPathPolicy.hpp"

namespace dovede {

std::string WorkspaceProjectPersistenceError::errorDescription() const {
    // There is no catch-all handler, so a new alternative in `Value` won't compile until it has a
    // sentence here.
    return std::visit(
        Overloaded{
            [](const UnsupportedSchemaVersion& e) {
                return "Project data uses an unsupported schema version: " + std::to_string(e.version) + ".";
            },
            [](const CorruptCatalog& e) { return "Project data could not be read. " + e.detail; },
            [](const WriteFailed& e) { return "Project data could not be saved. " + e.detail; },
            [](const ProjectNotFound& e) { return "Project not found: " + e.projectID.rawValue + "."; },
            [](const ProjectDeleted&) {
                // The literal is wrapped because std::visit needs the same return type from every
                // handler, and the others return std::string.
                return std::string("That project has been deleted. Restore it from Settings to open it again.");
            },
            [](const ProjectAlreadyExists& e) { return "Project already exists: " + e.projectID.rawValue + "."; },
            [](const InvalidProjectID& e) { return ProjectPathPolicy::refusal(e.text); },
            [](const EmptyProjectName&) { return std::string("Project name cannot be empty."); },
            [](const InvalidProjectName&) { return std::string("Project name must be valid UTF-8."); },
        },
        value);
}

}  // namespace dovede
