#pragma once

#include <string>
#include <variant>

#include "core/models/projects/WorkspaceProjectPersistenceError.hpp"
#include "core/support/files/PlatformFileError.hpp"

namespace dovede {

// The failures of the repository operations that reach beyond the catalog file: loading
// also reads the legacy event log, and graduation prepares a project folder.
struct WorkspaceProjectRepositoryError {
    // The legacy event log could not be read; the log's own sentence.
    struct LegacyEventLogUnreadable {
        std::string description;
        friend bool operator==(const LegacyEventLogUnreadable&, const LegacyEventLogUnreadable&) = default;
    };

    using Value = std::variant<WorkspaceProjectPersistenceError, PlatformFileError, LegacyEventLogUnreadable>;
    Value value;

    WorkspaceProjectRepositoryError(WorkspaceProjectPersistenceError error) : value(std::move(error)) {}
    WorkspaceProjectRepositoryError(PlatformFileError error) : value(std::move(error)) {}
    WorkspaceProjectRepositoryError(LegacyEventLogUnreadable error) : value(std::move(error)) {}

    // The sentence shown to the user.
    std::string errorDescription() const;

    friend bool operator==(const WorkspaceProjectRepositoryError&, const WorkspaceProjectRepositoryError&) = default;
};

}  // namespace dovede
