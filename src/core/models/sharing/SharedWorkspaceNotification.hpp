#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One notification of the signed-in user about a shared workspace. The kinds and what
// their payloads hold are the server's; the client keeps them as sent.
struct SharedWorkspaceNotification {
    UUID id;
    // The server workspace it concerns.
    UUID workspaceID;
    // The server project it concerns.
    std::optional<UUID> projectID;
    // The account whose action caused it.
    std::optional<UUID> actorUserID;
    std::string type;
    std::map<std::string, std::string> payload;
    Instant createdAt;
    // Absent while unread.
    std::optional<Instant> readAt;

    friend bool operator==(const SharedWorkspaceNotification&, const SharedWorkspaceNotification&) = default;
    std::size_t hashValue() const {
        Hasher hasher;
        hasher.combineAll(id, workspaceID, projectID, actorUserID, type, createdAt, readAt);
        for (const auto& [key, value] : payload) hasher.combineAll(key, value);
        return hasher.finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceNotification);
