#pragma once

#include <expected>
#include <optional>

#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/projects/WorkspaceProjectPersistenceError.hpp"

namespace dovede {

// Where the project catalog is kept.
class WorkspaceProjectCatalogStoring {
public:
    virtual ~WorkspaceProjectCatalogStoring() = default;
    // Absent when no catalog has been stored yet.
    virtual std::expected<std::optional<WorkspaceProjectCatalog>, WorkspaceProjectPersistenceError> loadCatalog() const = 0;
    virtual std::expected<void, WorkspaceProjectPersistenceError> save(const WorkspaceProjectCatalog& catalog) const = 0;
};

}  // namespace dovede
