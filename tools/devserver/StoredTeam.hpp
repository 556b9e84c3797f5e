#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dovede::devserver {

// A team; `projectCreationPolicy` is "everyone" or "owners".
struct StoredTeam {
    std::string id;
    std::string name;
    std::string projectCreationPolicy;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
    std::optional<std::int64_t> deletedAt;

    friend bool operator==(const StoredTeam&, const StoredTeam&) = default;
};

}  // namespace dovede::devserver
