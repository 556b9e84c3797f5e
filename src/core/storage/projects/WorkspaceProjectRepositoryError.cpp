/*
 * Picks the sentence for whichever failure the error holds.
 */
#include "core/storage/projects/WorkspaceProjectRepositoryError.hpp"

namespace dovede {

std::string WorkspaceProjectRepositoryError::errorDescription() const {
    if (const auto* persistence = std::get_if<WorkspaceProjectPersistenceError>(&value)) {
        return persistence->errorDescription();
    }
    if (const auto* platform = std::get_if<PlatformFileError>(&value)) return platform->description;
    // The other two alternatives are ruled out by now; a fourth would need its own branch above.
    return std::get<LegacyEventLogUnreadable>(value).description;
}

}  // namespace dovede
