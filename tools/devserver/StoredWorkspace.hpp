#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dovede::devserver {

// A workspace row. Identifiers are lower-case UUID text; times are Unix seconds.
struct StoredWorkspace {
    std::string id;
    std::string name;
    std::string ownerUserID;
    std::optional<std::string> ownerTeamID;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
    std::optional<std::int64_t> deletedAt;
    std::optional<std::string> deletedByUserID;

    friend bool operator==(const StoredWorkspace&, const StoredWorkspace&) = default;
};

}  // namespace dovede::devserver
