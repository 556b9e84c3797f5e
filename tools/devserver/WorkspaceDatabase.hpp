#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devserver/SqliteStatementCache.hpp"
#include "devserver/StoredInvite.hpp"
#include "devserver/StoredMember.hpp"
#include "devserver/StoredProject.hpp"
#include "devserver/StoredTeam.hpp"
#include "devserver/StoredWorkspace.hpp"

struct sqlite3;

namespace dovede::devserver {

// The shared workspaces in "workspaces.sqlite3" of the data folder: workspaces, members,
// invitations, projects, each project's event log, notifications, attachments and import
// receipts. WAL with full sync; every write is one transaction committed before the
// answer that acknowledges it. Event envelopes are kept as the JSON text that is served,
// keyed by (project, sequence), so a listing is one index range. One connection behind
// one lock, and a second one for appends' event writes; callers that must check and write
// atomically (appends) hold their own per-project lock around both.
class WorkspaceDatabase {
public:
    static std::expected<std::unique_ptr<WorkspaceDatabase>, std::string> open(const std::filesystem::path& folder);
    ~WorkspaceDatabase();
    WorkspaceDatabase(const WorkspaceDatabase&) = delete;
    WorkspaceDatabase& operator=(const WorkspaceDatabase&) = delete;

    // ---- Workspaces, members, projects

    // The workspace, its owner's membership and its first project with its first events,
    // in one transaction. False when the creator already made one with this creation id
    // (nothing is written).
    bool createWorkspace(const StoredWorkspace& workspace, const StoredMember& owner, const StoredProject& project,
                         const std::optional<std::string>& clientCreationID,
                         const std::vector<std::string>& firstEnvelopes);
    std::optional<std::string> workspaceByCreation(const std::string& userID, const std::string& clientCreationID);
    std::optional<StoredWorkspace> workspace(const std::string& id);
    // The workspaces the user is a member of, directly or through the owning team, that are
    // not deleted, oldest first.
    std::vector<StoredWorkspace> workspacesOf(const std::string& userID);
    std::vector<StoredMember> members(const std::string& workspaceID);
    std::optional<StoredMember> member(const std::string& workspaceID, const std::string& userID);
    std::vector<StoredProject> projects(const std::string& workspaceID);
    std::vector<StoredProject> allProjects();
    bool setDeleted(const std::string& workspaceID, std::optional<std::int64_t> deletedAt,
                    const std::optional<std::string>& byUserID, std::int64_t now);
    bool removeMember(const std::string& workspaceID, const std::string& userID, std::int64_t now);
    // Makes `newOwner` the owner and the previous owner a member, or removes the previous
    // owner when `leave`.
    bool transferOwnership(const std::string& workspaceID, const std::string& previousOwner,
                           const std::string& newOwner, bool leave, std::int64_t now);
    bool setEventContractVersion(const std::string& projectID, std::int64_t version, std::int64_t now);

    bool setOwnerTeam(const std::string& workspaceID, const std::optional<std::string>& teamID, std::int64_t now);
    // The completed attachments of the workspace's projects that are not deleted.
    std::vector<std::string> liveAttachmentIDs(const std::string& projectID);

    // ---- Teams (members reuse StoredMember: `workspaceID` holds the team)

    // False when the creator already made one with this creation id (nothing is written).
    bool createTeam(const StoredTeam& team, const StoredMember& owner, const std::optional<std::string>& clientCreationID);
    std::optional<std::string> teamByCreation(const std::string& userID, const std::string& clientCreationID);
    std::optional<StoredTeam> team(const std::string& id);
    // The teams the user belongs to that are not deleted.
    std::vector<StoredTeam> teamsOf(const std::string& userID);
    std::vector<StoredMember> teamMembers(const std::string& teamID);
    std::optional<StoredMember> teamMember(const std::string& teamID, const std::string& userID);
    std::vector<std::string> workspacesOfTeam(const std::string& teamID);
    bool updateTeam(const StoredTeam& team);
    bool setTeamRole(const std::string& teamID, const std::string& userID, const std::string& role, std::int64_t now);
    bool removeTeamMember(const std::string& teamID, const std::string& userID, std::int64_t now);
    // Marks a team invitation accepted and adds the member, in one transaction.
    bool acceptTeamInvite(const std::string& inviteID, const StoredMember& member, std::int64_t now);

    // ---- Invitations (workspace and team ones, told apart by `kind`)

    bool createInvite(const std::string& kind, const StoredInvite& invite);
    std::optional<StoredInvite> invite(const std::string& kind, const std::string& id);
    std::vector<StoredInvite> invitesOf(const std::string& kind, const std::string& targetID);
    std::vector<StoredInvite> pendingInvitesFor(const std::string& kind, const std::string& email, std::int64_t now);
    // Marks a workspace invitation accepted and adds the member, in one transaction.
    bool acceptWorkspaceInvite(const std::string& inviteID, const StoredMember& member, std::int64_t now);

    // ---- Event logs

    // The command an append recorded: its id and the digest of its canonical JSON.
    struct RecordedCommand {
        std::string commandID;
        std::string digest;
    };
    // One append's envelopes, numbered firstSequence, firstSequence + 1, …, and the command
    // that made them.
    struct EventWrite {
        std::string projectID;
        std::int64_t firstSequence = 0;
        std::vector<std::string> envelopes;
        std::int64_t now = 0;
        std::optional<RecordedCommand> command;
        // The further commands of a write that holds several commands' batches of one
        // project, stored or left out together with it.
        std::vector<RecordedCommand> batchedCommands;
    };
    // Stores the writes in one transaction (one sync to the disk), each under a savepoint of
    // its own: a write whose rows cannot be stored (a sequence or the command id already
    // taken, so two writers can never both number an event or record one command twice) is
    // left out alone. Each write's outcome, in order; all false when the transaction does
    // not commit, and then nothing of it is stored. Runs on a connection of its own, so
    // reads never wait for the sync.
    std::vector<bool> appendEventGroup(std::span<const EventWrite* const> writes);
    // The digest of the command recorded under the id in the project, if any (logs written
    // before commands were recorded have none).
    std::optional<std::string> commandDigest(const std::string& projectID, const std::string& commandID);
    // The envelopes' JSON texts after `afterSequence`, ascending.
    std::vector<std::string> events(const std::string& projectID, std::int64_t afterSequence);
    std::int64_t latestSequence(const std::string& projectID);

    // ---- Notifications

    struct Notification {
        std::string id;
        std::string userID;
        std::string workspaceID;
        std::optional<std::string> projectID;
        std::optional<std::string> actorUserID;
        std::string type;
        std::string payload;  // a JSON object of strings
        std::int64_t createdAt = 0;
        std::optional<std::int64_t> readAt;
    };
    bool createNotification(const Notification& notification);
    std::vector<Notification> notificationsOf(const std::string& userID);
    // The notification after marking it read; nothing when it is not the user's.
    std::optional<Notification> markNotificationRead(const std::string& id, const std::string& userID,
                                                     std::int64_t now);

    // ---- Attachments

    struct Attachment {
        std::string uploadID;
        std::string workspaceID;
        std::string projectID;
        std::string workItemID;
        std::string attachmentID;
        std::string blobID;
        std::string objectKey;
        std::string filename;
        std::string contentType;
        std::int64_t byteSize = 0;
        std::string createdByUserID;
        std::int64_t createdAt = 0;
        bool completed = false;
        std::optional<std::int64_t> deletedAt;
    };
    bool createUpload(const Attachment& upload);
    std::optional<Attachment> upload(const std::string& projectID, const std::string& uploadID);
    std::optional<Attachment> attachment(const std::string& projectID, const std::string& attachmentID);
    std::optional<Attachment> attachmentByObjectKey(const std::string& objectKey);
    bool completeUpload(const std::string& uploadID);
    bool deleteAttachment(const std::string& projectID, const std::string& attachmentID, std::int64_t now);

    // ---- Import receipts

    struct ImportReceipt {
        std::string digest;
        std::string result;  // the reply's JSON text
    };
    std::optional<ImportReceipt> importReceipt(const std::string& userID, const std::string& clientImportID);
    // The workspace with its project and events, and the receipt, in one transaction.
    bool createImportedWorkspace(const StoredWorkspace& workspace, const StoredMember& owner,
                                 const StoredProject& project, const std::vector<std::string>& envelopes,
                                 const std::string& userID, const std::string& clientImportID,
                                 const ImportReceipt& receipt);

    // ---- Small records kept as JSON documents (teams, availability, agent connections)

    bool putDocument(const std::string& kind, const std::string& id, const std::string& ownerID,
                     const std::string& body);
    std::optional<std::string> document(const std::string& kind, const std::string& id);
    std::vector<std::string> documents(const std::string& kind);
    std::vector<std::string> documentsOwnedBy(const std::string& kind, const std::string& ownerID);
    bool deleteDocument(const std::string& kind, const std::string& id);
    struct Document {
        std::string kind;
        std::string id;
        std::string ownerID;
        std::string body;
    };
    // Writes every document or none, in one transaction.
    bool putDocuments(const std::vector<Document>& documents);

private:
    WorkspaceDatabase(sqlite3* connection, sqlite3* eventConnection)
        : connection_(connection), eventConnection_(eventConnection) {}
    bool insertWorkspaceRows(const StoredWorkspace& workspace, const StoredMember& owner,
                             const StoredProject& project, const std::optional<std::string>& creatorUserID,
                             const std::optional<std::string>& clientCreationID,
                             const std::vector<std::string>& envelopes);

    sqlite3* connection_;
    std::mutex mutex_;
    SqliteStatementCache statements_{connection_};
    // Appends' writes only: their commits wait for the disk without holding `mutex_`.
    sqlite3* eventConnection_;
    std::mutex eventMutex_;
    SqliteStatementCache eventStatements_{eventConnection_};
};

}  // namespace dovede::devserver
