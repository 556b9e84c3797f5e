#pragma once

#include <string>
#include <variant>

#include "core/models/sync/SyncSessionAttachError.hpp"
#include "core/storage/caches/SharedWorkspaceCacheError.hpp"

namespace dovede {

// Why attaching a store to an account folder and a workspace server failed: the address
// is not usable, or the account's shared cache could not be read. Either way the store is
// left exactly as it was.
struct SyncSessionAttachFailure {
    std::variant<SyncSessionAttachError, SharedWorkspaceCacheError> value;

    std::string errorDescription() const {
        return std::visit([](const auto& error) { return std::string(error.errorDescription()); }, value);
    }

    friend bool operator==(const SyncSessionAttachFailure&, const SyncSessionAttachFailure&) = default;
};

}  // namespace dovede
