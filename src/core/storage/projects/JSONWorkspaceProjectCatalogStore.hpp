#pragma once

#include <filesystem>

#include "core/storage/projects/WorkspaceProjectCatalogStoring.hpp"

namespace dovede {

// The catalog as the file "projects.json": pretty-printed, keys sorted, dates as ISO 8601
// text in UTC to the whole second; version 1 is the only one read. Rewritten whole through
// a temporary file beside it.
class JSONWorkspaceProjectCatalogStore final : public WorkspaceProjectCatalogStoring {
public:
    explicit JSONWorkspaceProjectCatalogStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    std::expected<std::optional<WorkspaceProjectCatalog>, WorkspaceProjectPersistenceError> loadCatalog() const override;
    std::expected<void, WorkspaceProjectPersistenceError> save(const WorkspaceProjectCatalog& catalog) const override;

private:
    std::filesystem::path url_;
};

}  // namespace dovede
