#pragma once

#include <cstdint>
#include <string>

namespace dovede::devserver {

// A project of a workspace; `boardMode` is "personal" or "collective".
struct StoredProject {
    std::string id;
    std::string workspaceID;
    std::string clientProjectID;
    std::string name;
    std::string boardMode;
    std::int64_t eventContractVersion = 2;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;

    friend bool operator==(const StoredProject&, const StoredProject&) = default;
};

}  // namespace dovede::devserver
