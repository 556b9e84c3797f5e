#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"
#include "devserver/AppendRefusal.hpp"
#include "devserver/AppendTurns.hpp"
#include "devserver/EventGroupCommitter.hpp"
#include "devserver/WorkspaceDatabase.hpp"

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
    // rules count them (a personal board's appends leave it empty).
    SharedWorkspace roster;
    std::int64_t baseSequence = 0;
    WorkspaceCommand command;
    std::optional<std::string> producerContract;
    Instant now;
    // The member the command hands a blocker to, under the name the server keeps for her:
    // when the project holds no person for her yet, the server writes hers first, in the
    // command's own batch (another member may not write it).
    std::optional<SharedWorkspaceMember> namedMember;
};

struct AppendOutcome {
    // The new envelopes' JSON texts, ascending.
    std::vector<std::string> envelopes;
    std::int64_t latestSequence = 0;
};

// A project's folded state as an append under its lock sees it.
struct ProjectState {
    ProjectBoardMode boardMode;
    const WorkspaceSnapshot& snapshot;
    const TaskResponsibilityState& responsibility;
    std::int64_t latestSequence;
};

// One batch of events built by the server itself (an agent's report, an owner's operation
// on an agent task), under one command id.
struct ServerBatch {
    std::string workspaceID;
    std::string projectID;
    // Canonical (upper-case) UUID text of the account the batch is recorded for.
    std::string actorUserID;
    // The connected agent that reports, if one does.
    std::optional<std::string> actorAgentID;
    std::string commandID;
    // What the command asked for: the same id with another digest is another command.
    std::string digest;
    Instant now;
    // The batch's events from the project as it stands, or the refusal; called under the
    // project's lock, only when the command id is new.
    using Builder = std::function<std::expected<std::vector<WorkspaceEvent>, AppendRefusal>(
        const ProjectState&, const WorkspaceCommandID&, Instant)>;
    Builder build;
    // The task the batch reads and changes (none for a new task): batches of different
    // tasks that wait together are committed together.
    std::optional<WorkItemID> taskID;
};

struct ServerBatchOutcome {
    AppendOutcome appended;
    // The command id was already applied with the same request: nothing was recorded.
    bool replayed = false;
};

// An account whose membership of a workspace ends, and the workspace's projects.
struct Departure {
    std::string workspaceID;
    std::vector<std::string> projectIDs;
    // The account that leaves.
    std::string userID;
};

// Each project's log as the server knows it: its snapshot and claim state folded from the
// stored envelopes, kept in memory and rebuilt from the database on start. An append is
// checked and numbered against them under the project's own lock; one write of a project is
// in flight at a time, and the lock is released while it is committed, so readers and
// appends refused against the stored log do not wait for the disk. Only a committed write
// changes them, so memory never runs ahead of disk, and an append that the write in flight
// could make stale is answered only after its commit. Appends based on the stored sequence
// take turns (`AppendTurns`): the one refused longest ago writes first, so that stale
// refusals send each writer back a bounded number of times. Appends to different projects
// run in parallel, and their writes that arrive together are committed in one transaction;
// a refused append never joins one.
class ProjectLogs {
public:
    // How long an append based on the stored sequence waits for one ahead of it in the
    // line that a stale refusal sent back (see `AppendTurns`): a client's round trip, with
    // room for a busy machine (8 writers on 6 busy cores came back after 5 to 20 ms in some
    // rounds, never later).
    static constexpr std::chrono::microseconds defaultTurnHold{20'000};

    // `commit` stores a group of appends' writes; the database's own group write when empty
    // (tests put a failing or a gated one in between).
    explicit ProjectLogs(WorkspaceDatabase& database, EventGroupCommitter::Committing commit = {},
                         std::chrono::microseconds turnHold = defaultTurnHold);
    ~ProjectLogs();
    ProjectLogs(const ProjectLogs&) = delete;
    ProjectLogs& operator=(const ProjectLogs&) = delete;

    // Replays every stored project; a sentence when a stored log does not read.
    std::optional<std::string> loadAll();
    // Replays one project's stored log (after it was created with its first events).
    std::optional<std::string> load(const std::string& projectID, const std::string& boardMode);
    // Takes in a project just created with `envelopes` as its whole stored log, as `load`
    // would read them back, without reading and decoding them again.
    std::optional<std::string> adopt(const std::string& projectID, const std::string& boardMode,
                                     const std::vector<SharedWorkspaceEventEnvelope>& envelopes);

    std::expected<AppendOutcome, AppendRefusal> append(const AppendRequest& request);
    // Ends the claims that departing accounts hold on the collective projects named, in the
    // transaction of the membership change that makes them depart: `change` makes that
    // change and stores the release writes it is given with it, answering whether it
    // committed; nothing is released when it did not. Each account's releases on a project
    // are one batch recorded for that account, self releases with the cause that the
    // claimant left, so every client's claim fold takes them. The projects are held from
    // before the releases are decided until the change is stored, so no claim lands in
    // between. Answers what `change` answered.
    bool endMemberships(const std::vector<Departure>& departures, Instant now,
                        const std::function<bool(WorkspaceDatabase::EventWrites)>& change);
    // Records a batch the server builds, once its events pass the agent task checks every
    // client applies; a command id already applied answers as replayed. Batches of one
    // project that wait for it while a commit runs are decided together by the next to
    // hold it, each against the project as committed (they name different tasks), and
    // share one commit.
    std::expected<ServerBatchOutcome, AppendRefusal> appendServerBatch(const ServerBatch& batch);
    // Reads the project's state under its lock; false when the project is unknown.
    bool inspect(const std::string& projectID, const std::function<void(const ProjectState&)>& read);
    std::int64_t latestSequence(const std::string& projectID);
    // Whether the project's log holds any event (agent reporting is offered only on a
    // project without history).
    bool hasHistory(const std::string& projectID) { return latestSequence(projectID) > 0; }
    // Server batches waiting for the project's lock (tests wait for them to gather).
    std::size_t serverBatchesWaiting(const std::string& projectID);
    // Appends of the project based on its stored sequence waiting for their turn.
    std::size_t appendsWaitingForTurn(const std::string& projectID);
    // Appends of the project waiting for the commit of its write in flight.
    std::size_t appendsWaitingForCommit(const std::string& projectID);
    // Appends' writes waiting for their group's commit to start.
    std::size_t writesWaitingForCommit() const { return committer_.waiting(); }

private:
    struct Project;
    std::shared_ptr<Project> project(const std::string& projectID);
    // A project of the board mode named, with no events yet.
    std::shared_ptr<Project> emptyProject(const std::string& boardMode) const;
    // Replays the log's events into the project, notes its recorded commands and serves it.
    void install(const std::string& projectID, std::shared_ptr<Project> project, std::vector<WorkspaceEvent> events,
                 TaskResponsibilityState responsibility);
    struct PendingBatch;
    class CommitInFlight;
    // Decides the waiting batches under the project's lock and commits those accepted in
    // one write; a batch that names a task or command already in the group is handed back
    // to wait for the next.
    std::vector<PendingBatch*> decideServerBatches(Project& state, std::unique_lock<std::mutex>& lock,
                                                   const std::vector<PendingBatch*>& taken);
    // Checks the events against the claim rules, commits them as one batch and folds them
    // in. Called with the project's lock held and no write of it in flight; the lock is
    // released during the commit and held again on return.
    std::expected<AppendOutcome, AppendRefusal> record(Project& state, std::unique_lock<std::mutex>& lock,
                                                       const std::string& workspaceID,
                                                       const std::string& projectID, const std::string& actorUserID,
                                                       const std::optional<std::string>& actorAgentID,
                                                       const std::string& contract,
                                                       const std::vector<WorkspaceEvent>& events, Instant now,
                                                       WorkspaceDatabase::RecordedCommand command);

    WorkspaceDatabase& database_;
    std::chrono::microseconds turnHold_;
    EventGroupCommitter committer_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Project>> projects_;
};

// The envelope of an event as the server stores and serves it.
// A batch's envelopes share a batch id and count and are numbered from 0.
std::vector<std::string> envelopeTexts(const std::string& workspaceID, const std::string& projectID,
                                       std::int64_t firstSequence, const std::string& actorUserID,
                                       const std::string& producerContract, const std::vector<WorkspaceEvent>& events,
                                       const std::optional<std::string>& actorAgentID = std::nullopt);
// The envelopes of a part of one batch, written a part at a time: `events` are the batch's
// events from `firstIndex` on, in a batch of `count` events named `batchID` whose first
// event has `firstSequence`. The parts together read exactly as the whole batch would.
std::vector<std::string> envelopeTextsOfPart(const std::string& workspaceID, const std::string& projectID,
                                             std::int64_t firstSequence, const std::string& actorUserID,
                                             const std::string& producerContract, const std::string& batchID,
                                             std::int64_t count, std::int64_t firstIndex,
                                             std::span<const WorkspaceEvent> events);

// The same part's envelopes, and the texts the server stores and serves of envelopes.
std::vector<SharedWorkspaceEventEnvelope> envelopesOfPart(const std::string& workspaceID, const std::string& projectID,
                                                          std::int64_t firstSequence, const std::string& actorUserID,
                                                          const std::string& producerContract,
                                                          const std::string& batchID, std::int64_t count,
                                                          std::int64_t firstIndex,
                                                          std::span<const WorkspaceEvent> events);
std::vector<std::string> envelopeTextsOf(const std::vector<SharedWorkspaceEventEnvelope>& envelopes);

// "dovede.lifecycle.v2" for a personal board, "dovede.lifecycle.v3" for a collective one.
std::string producerContractOf(const std::string& boardMode);

}  // namespace dovede::devserver
