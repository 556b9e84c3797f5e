#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/storage/imports/PendingWorkspaceImportStoring.hpp"

namespace dovede {

// The file "pending-workspace-import.json": pretty-printed with sorted keys and whole-second
// dates, replaced through a temporary file beside it; read with the account client's
// lenient dates after its contract version has been checked. A damaged receipt or one of
// another contract is never deleted here: only a new save replaces it.
class PendingWorkspaceImportStore final : public PendingWorkspaceImportStoring {
public:
    // The largest receipt read. A receipt holds two ids, two digests, a status, a date and
    // a project name of at most a few hundred characters: under 2 KB, whatever the size of
    // the import. A larger file is damage, refused before any of it is read.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{64} << 10;
    // The most JSON elements read (each array or object, and each member or element after
    // the first in one): a receipt has nine members, and a file with more elements is damage, as
    // one past its bytes is. Within both bounds the parse builds under three times the
    // file, where 64 KiB of the shortest elements built forty times its size.
    static constexpr std::size_t maximumElements = 256;

    explicit PendingWorkspaceImportStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    std::expected<std::optional<PendingWorkspaceImportV1>, PendingWorkspaceImportStoreError> load() const override;
    std::expected<void, PendingWorkspaceImportStoreError> save(const PendingWorkspaceImportV1& receipt) const override;
    std::expected<void, PendingWorkspaceImportStoreError> remove(const UUID& clientImportID) const override;
    std::expected<bool, PendingWorkspaceImportStoreError> removeDamaged() const override;

private:
    std::filesystem::path url_;
};

}  // namespace dovede
