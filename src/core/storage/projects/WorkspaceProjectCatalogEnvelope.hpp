/*
 * Pairs the stored project catalog with a schema version and lists both fields for code that walks
 * them by table.
 */
#pragma once

#include <cstdint>
#include <tuple>

#include "core/models/projects/WorkspaceProjectCatalog.hpp"

namespace dovede {

// The whole content of "projects.json": the catalog inside its version.
struct WorkspaceProjectCatalogEnvelope {
    static constexpr std::int64_t currentSchemaVersion = 1;

    std::int64_t schemaVersion = currentSchemaVersion;
    WorkspaceProjectCatalog catalog;

    // The JSON field names are given in this same order, so the two lists must change together.
    static constexpr auto members = std::tuple{
        &WorkspaceProjectCatalogEnvelope::schemaVersion, &WorkspaceProjectCatalogEnvelope::catalog
    };

    friend bool operator==(const WorkspaceProjectCatalogEnvelope&, const WorkspaceProjectCatalogEnvelope&) = default;
};

}  // namespace dovede
