#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/SharedWorkspace.hpp"
#include "core/models/WorkspaceCommand.hpp"
#include "core/models/WorkspaceEvent.hpp"
#include "core/support/Instant.hpp"
#include "devserver/AppendRefusal.hpp"
#include "devserver/EventGroupCommitter.hpp"

namespace dovede::devserver {


// What one append asks for, after authorisation: the caller is a member of the project's
// workspace.
struct AppendRequest {
    std::string workspaceID;
    std::string projectID;
    // Canonical (upper-case) UUID text of the acting account.
    std::string actorUserID;
    bool actorOwnsWorkspace = false;
    // The workspace's owner and members with their persons, as a collective board's
    // rules count them.
    SharedWorkspace roster;
    std::int64_t baseSequence = 0;
    WorkspaceCommand command;
    std::optional<std::string> producerContract;
    Instant now;
};

struct AppendOutcome {
    // The new envelopes' JSON texts, ascending.
    std::vector<std::string> envelopes;
    std::int64_t latestSequence = 0;
};

// Each project's log as the server knows it: its snapshot and claim state folded from the
// stored envelopes, kept in memory and rebuilt from the database on start. An append is
// checked and numbered against them under the project's own lock, which it keeps until its
// write is committed; only a committed append changes them, so memory never runs ahead of
// disk. Appends to different projects run in parallel, and their writes that arrive
// together are committed in one transaction; a refused append never joins one.
class ProjectLogs {
public:
    // `commit` stores a group of appends' writes; the database's own group write when empty
    // (tests put a failing or a gated one in between).
    explicit ProjectLogs(WorkspaceDatabase& database, EventGroupCommitter::Committing commit = {});
    ~ProjectLogs();
    ProjectLogs(const ProjectLogs&) = delete;
    ProjectLogs& operator=(const ProjectLogs&) = delete;

    // Replays every stored project; a sentence when a stored log does not read.
    std::optional<std::string> loadAll();
    // Replays one project's stored log (after it was created with its first events).
    std::optional<std::string> load(const std::string& projectID, const std::string& boardMode);

    std::expected<AppendOutcome, AppendRefusal> append(const AppendRequest& request);
    std::int64_t latestSequence(const std::string& projectID);
    // Whether the project's log holds any event (agent reporting is offered only on a
    // project without history).
    bool hasHistory(const std::string& projectID) { return latestSequence(projectID) > 0; }
    // Appends' writes waiting for their group's commit to start.
    std::size_t writesWaitingForCommit() const { return committer_.waiting(); }

private:
    struct Project;
    std::shared_ptr<Project> project(const std::string& projectID);

    WorkspaceDatabase& database_;
    EventGroupCommitter committer_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Project>> projects_;
};

// The envelope of an event as the server stores and serves it.
// A batch's envelopes share a batch id and count and are numbered from 0.
std::vector<std::string> envelopeTexts(const std::string& workspaceID, const std::string& projectID,
                                       std::int64_t firstSequence, const std::string& actorUserID,
                                       const std::string& producerContract, const std::vector<WorkspaceEvent>& events);

// "dovede.lifecycle.v2" for a personal board, "dovede.lifecycle.v3" for a collective one.
std::string producerContractOf(const std::string& boardMode);

}  // namespace dovede::devserver
