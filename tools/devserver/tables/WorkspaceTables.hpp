#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devserver/StoredMember.hpp"
#include "devserver/StoredProject.hpp"
#include "devserver/StoredWorkspace.hpp"
#include "devserver/tables/EventTables.hpp"
#include "devserver/tables/WorkspaceConnection.hpp"
#include "devserver/tables/WriteLockWaits.hpp"

namespace dovede::devserver {

// The workspaces, their members and their projects.
class WorkspaceTables {
public:
    // `shares` is the connection a new project's long history is written on, a piece at a
    // time, so no other request's read waits behind it, and other writers that wait for
    // the database's write lock (`writeWaits`) take it between two pieces.
    WorkspaceTables(WorkspaceConnection& connection, WorkspaceConnection& shares, const WriteLockWaits& writeWaits)
        : connection_(connection), shares_(shares), writeWaits_(writeWaits) {}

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
    // A history is written in short transactions of at most `sharePieceBytes` of envelopes
    // each, on the shares' connection, under a workspace that nobody reaches (no member, no
    // creation id, listed as unfinished) until one last short transaction makes it its
    // owner's: a reader sees the whole project or none of it, however long the writing, and
    // what a write stopped halfway left is taken away (by this call, or by `open` after a
    // crash). `beforePiece` (tests only) runs before each piece is written.
    bool createWorkspaceInParts(const StoredWorkspace& workspace, const StoredMember& owner,
                                const StoredProject& project, const std::optional<std::string>& clientCreationID,
                                const EnvelopeParts& firstEnvelopes, const std::function<void()>& beforePiece = {});
    static constexpr std::size_t sharePieceBytes = 256 * 1024;
    // Takes away every workspace whose writing was stopped halfway (see
    // `createWorkspaceInParts`); false when that could not be done.
    bool dropUnfinishedShares();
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
                                std::int64_t& sequence, std::span<const std::string> envelopes);

private:
    // The workspace's and its project's rows, and its owner's membership, inside a
    // transaction the caller holds.
    static bool insertWorkspaceRows(SqliteStatementCache& statements, const StoredWorkspace& workspace,
                                    const StoredProject& project, const std::optional<std::string>& creatorUserID,
                                    const std::optional<std::string>& clientCreationID);
    static bool insertMemberRow(SqliteStatementCache& statements, const StoredMember& owner);
    // Takes away what an unfinished share wrote: its events a piece at a time on the shares'
    // connection, then its rows.
    bool dropShare(const std::string& workspaceID, const std::string& projectID);

    WorkspaceConnection& connection_;
    WorkspaceConnection& shares_;
    const WriteLockWaits& writeWaits_;
};

}  // namespace dovede::devserver
