#pragma once

#include <expected>
#include <optional>

#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/storage/imports/PendingWorkspaceImportStoreError.hpp"

namespace dovede {

// Where the receipt of an import in flight is kept; at most one per account.
class PendingWorkspaceImportStoring {
public:
    virtual ~PendingWorkspaceImportStoring() = default;
    virtual std::expected<std::optional<PendingWorkspaceImportV1>, PendingWorkspaceImportStoreError> load() const = 0;
    virtual std::expected<void, PendingWorkspaceImportStoreError> save(const PendingWorkspaceImportV1& receipt) const = 0;
    // Removes the receipt only when it belongs to the given import.
    virtual std::expected<void, PendingWorkspaceImportStoreError> remove(const UUID& clientImportID) const = 0;
    // Removes the file only while it cannot be read at all (a receipt of another contract
    // version is kept); true when it was removed.
    virtual std::expected<bool, PendingWorkspaceImportStoreError> removeDamaged() const = 0;
};

}  // namespace dovede
