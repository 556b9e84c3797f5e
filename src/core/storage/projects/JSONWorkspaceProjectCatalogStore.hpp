#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/storage/projects/WorkspaceProjectCatalogStoring.hpp"

namespace dovede {

// The catalog as the file "projects.json": pretty-printed, keys sorted, dates as ISO 8601
// text in UTC to the whole second; version 1 is the only one read. Rewritten whole through
// a temporary file beside it.
class JSONWorkspaceProjectCatalogStore final : public WorkspaceProjectCatalogStoring {
public:
    // The largest catalog read. A project's entry is a few hundred bytes plus about 55 per
    // tracked teammate's task; the benchmarks' session scaled to 100,000 events creates
    // about 14,200 tasks, so even tracking every one of them takes under 0.8 MB, and a
    // thousand projects another 0.3 MB. 16 MiB leaves some fourteen times that; a larger
    // file is damage, refused before any of it is read.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{16} << 20;
    // The most JSON elements read. That catalog holds about 25,000 (ten per project, one
    // per tracked task): some ten times that bounds what the parse builds to a few tens of
    // MB, where a file of the largest size made of short elements would take forty times
    // its size. A catalog with more is damage, refused before it is parsed.
    static constexpr std::size_t maximumElements = std::size_t{1} << 18;

    explicit JSONWorkspaceProjectCatalogStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    std::expected<std::optional<WorkspaceProjectCatalog>, WorkspaceProjectPersistenceError> loadCatalog() const override;
    std::expected<void, WorkspaceProjectPersistenceError> save(const WorkspaceProjectCatalog& catalog) const override;

private:
    std::filesystem::path url_;
};

}  // namespace dovede
