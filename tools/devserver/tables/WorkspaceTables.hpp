#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devserver/StoredMember.hpp"
#include "devserver/StoredProject.hpp"
#include "devserver/StoredWorkspace.hpp"
#include "devserver/tables/EventTables.hpp"
#include "devserver/tables/WorkspaceConnection.hpp"

namespace dovede::devserver {

// The workspaces, their members and their projects.
class WorkspaceTables {
public:
    explicit WorkspaceTables(WorkspaceConnection& connection) : connection_(connection) {}

    // The workspace, its owner's membership and its first project with its first events,
    // in one transaction. False when the creator already made one with this creation id
    // (nothing is written).
    bool createWorkspace(const StoredWorkspace& workspace, const StoredMember& owner, const StoredProject& project,
                         const std::optional<std::string>& clientCreationID,
                         const std::vector<std::string>& firstEnvelopes);
    // The first events' envelopes a part at a time: each call gives the next part, an empty
    // one after the last, or nothing when they cannot be made (then nothing is written).
    using EnvelopeParts = std::function<std::optional<std::vector<std::string>>()>;
    // The same, writing the envelopes as they are made, so they are never all held at once.
    bool createWorkspaceInParts(const StoredWorkspace& workspace, const StoredMember& owner,
                                const StoredProject& project, const std::optional<std::string>& clientCreationID,
                                const EnvelopeParts& firstEnvelopes);
    std::optional<std::string> workspaceByCreation(const std::string& userID, const std::string& clientCreationID);
    std::optional<StoredWorkspace> workspace(const std::string& id);
    // The workspaces the user is a member of, directly or through the owning team, that are
    // live or were deleted after `deletedAfter` (still restorable), oldest first.
    std::vector<StoredWorkspace> workspacesOf(const std::string& userID, std::int64_t deletedAfter);
    std::vector<StoredMember> members(const std::string& workspaceID);
    std::optional<StoredMember> member(const std::string& workspaceID, const std::string& userID);
    std::vector<StoredProject> projects(const std::string& workspaceID);
    std::vector<StoredProject> allProjects();
    bool setDeleted(const std::string& workspaceID, std::optional<std::int64_t> deletedAt,
                    const std::optional<std::string>& byUserID, std::int64_t now);
    // Ends the membership; `releases` (the claims it ends) are stored in the same
    // transaction, so a member is never gone while still holding a task.
    bool removeMember(const std::string& workspaceID, const std::string& userID, std::int64_t now,
                      EventTables::EventWrites releases = {});
    // Makes `newOwner` the owner and the previous owner a member, or removes the previous
    // owner when `leave`, storing `releases` with it as `removeMember` does.
    bool transferOwnership(const std::string& workspaceID, const std::string& previousOwner,
                           const std::string& newOwner, bool leave, std::int64_t now,
                           EventTables::EventWrites releases = {});
    bool setEventContractVersion(const std::string& projectID, std::int64_t version, std::int64_t now);

    bool setOwnerTeam(const std::string& workspaceID, const std::optional<std::string>& teamID, std::int64_t now);

    // The rows of a new workspace: the workspace, its owner's membership and its first
    // project with its events, inside a transaction the caller holds.
    static bool insertRows(SqliteStatementCache& statements, const StoredWorkspace& workspace,
                           const StoredMember& owner, const StoredProject& project,
                           const std::optional<std::string>& creatorUserID,
                           const std::optional<std::string>& clientCreationID, const std::vector<std::string>& envelopes);
    // Envelopes of the project following those written before (`sequence` is the last one
    // written and moves on), inside a transaction the caller holds.
    static bool insertEnvelopes(SqliteStatementCache& statements, const std::string& projectID,
                                std::int64_t& sequence, const std::vector<std::string>& envelopes);

private:
    WorkspaceConnection& connection_;
};

}  // namespace dovede::devserver
