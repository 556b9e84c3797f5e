#pragma once

#include <expected>
#include <string>

namespace dovede {

// What one command of the sync driver answers: the members of its JSON answer (the text
// of one JSON object), or the sentence of its failure.
using SyncDriverReply = std::expected<std::string, std::string>;

// The work behind the sync driver's commands. The line protocol checks each line and its
// fields; an implementation checks the values (identifiers, addresses, commands) and
// answers with the user-facing sentence when one is not usable. Calls come one at a time,
// each finished before the next line is read.
class SyncDriverCommands {
public:
    virtual ~SyncDriverCommands() = default;

    // Attaches a store to the account data folder and the workspace server address.
    virtual SyncDriverReply attach(const std::string& dataFolder, const std::string& server) = 0;
    // Runs the commands that follow inside windows of this authorisation. The answer
    // never holds the token.
    virtual SyncDriverReply authorise(const std::string& accessToken, const std::string& userID) = 0;
    virtual SyncDriverReply reconcile() = 0;
    // Reconciles with the server, then names the account's workspaces and their projects,
    // with the identifiers "bind" takes.
    virtual SyncDriverReply list() = 0;
    virtual SyncDriverReply bind(const std::string& workspaceID, const std::string& serverProjectID,
                                 const std::string& localProjectID) = 0;
    virtual SyncDriverReply focus(const std::string& projectID) = 0;
    virtual SyncDriverReply reload() = 0;
    virtual SyncDriverReply read() = 0;
    // The workspace command in its JSON form, as one JSON text.
    virtual SyncDriverReply submit(const std::string& workspaceCommand) = 0;
};

}  // namespace dovede
