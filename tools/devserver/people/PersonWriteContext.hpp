#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dovede::devserver {

// Who writes a project's people, and the workspace's members the write is judged against.
struct PersonWriteContext {
    // A member as the server names her: her account's name, never a project's person.
    struct Member {
        // Canonical (upper-case) UUID text of her account.
        std::string userID;
        // Her account's address, lower case.
        std::string email;
        std::string name;
    };

    // Canonical (upper-case) UUID text of the writing account.
    std::string actorUserID;
    // Whether an account id (upper-case UUID text) is an existing account's.
    std::function<bool(const std::string& accountID)> isAccount;
    // The workspace's members, the writer among them.
    std::vector<Member> members;
};

}  // namespace dovede::devserver
