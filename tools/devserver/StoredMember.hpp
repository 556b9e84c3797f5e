#pragma once

#include <cstdint>
#include <string>

namespace dovede::devserver {

// One account's membership of a workspace; `role` is "owner" or "member".
struct StoredMember {
    std::string id;
    std::string workspaceID;
    std::string userID;
    std::string role;
    std::string personID;
    std::int64_t joinedAt = 0;

    friend bool operator==(const StoredMember&, const StoredMember&) = default;
};

}  // namespace dovede::devserver
