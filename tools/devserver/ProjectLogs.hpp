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
#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"
#include "devserver/AppendRefusal.hpp"
#include "devserver/AppendTurns.hpp"
#include "devserver/EventGroupCommitter.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/logs/WriteLine.hpp"

namespace dovede::devserver {

// Who the acting account is in the project's workspace, as an append's rules count it.
struct AppendAccess {
    bool actorOwnsWorkspace = false;
    // The workspace's owner and members with their persons, as a collective board's rules
    // count them (a personal board's appends leave it empty).
    SharedWorkspace roster;
};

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
    // The members the command hands a blocker or an assumption to, under the names the
    // server keeps for them: when the project holds no person for one yet, the server
    // writes hers first, in the command's own batch (another member may not write it).
    std::vector<SharedWorkspaceMember> namedMembers;
    // The project's members under the names the server keeps for them, when the command
    // hands a blocker or an assumption to anyone, or writes as text whom a blocker waits
    // on: refused when one it is handed to is no member's person but her name would pass
    // for one of theirs, or when the text is a member's name and she does not hold it.
    std::vector<SharedWorkspaceMember> members;
    // Reads the actor's access again when the append is decided, under the project's turn,
    // which a membership change of the project holds too: an append sent just before its
    // actor leaves is decided as hers before the leave or refused as a stranger's after it,
    // never recorded for someone gone. Without it the fields above count as read then.
    std::function<std::expected<AppendAccess, AppendRefusal>()> currentAccess;
    // The acting member under the name the server keeps for her, when the command keeps who
    // wrote it: it is recorded as written by her person, whichever it named (the endpoint
    // refuses one naming another), and her person goes first in the command's batch when
    // the project holds none yet.
    std::optional<SharedWorkspaceMember> author;
    // What a decision was made on (the append's conditional form): the command is refused as
    // overtaken when the project no longer shows it. None from a client that sends none:
    // such a command is judged on the project as it stands, as it always was.
    std::optional<DecisionBasis> basis;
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

// How a membership change that ends claims went.
enum class MembershipChange {
    stored,
    // The change was not stored (nothing was released).
    failed,
    // A project's turn did not come within the bound: nothing was changed; try again.
    busy,
};

// An account whose membership of a workspace ends, and the workspace's projects.
struct Departure {
    std::string workspaceID;
    std::vector<std::string> projectIDs;
    // The account that leaves.
    std::string userID;
};

// Each project's log as the server knows it: its snapshot and claim state folded from the
// stored envelopes, kept in memory and rebuilt from the database on start.
//
// A project is written by one request at a time, the holder of its turn (`WriteLine`):
// appends based on the stored sequence, the server's own batches and membership changes
// join the project's line and wait, each on its own slot and never past its deadline, for
// their answer or the turn. The holder takes the waiting requests of its kind together:
// the appends in the order of their members' places (`AppendTurns`, so that stale refusals
// send each writer back a bounded number of times, and members take turns round robin
// however many appends each sends), deciding each until one is taken and refusing
// the others as stale once its write is stored; the server batches as one write. It then
// hands the turn to the oldest request still waiting. A request whose turn does not come
// within `turnWait` is answered 503 with Retry-After (the project is busy), never left
// waiting. The project's lock is released while a write is committed, so readers and
// appends refused on arrival (a base behind or past the stored log: no place, no turn) do
// not wait for the disk. Only a committed write changes memory, so memory never runs ahead
// of disk, and an append that the write in flight could make stale is answered only after
// its commit. Appends to different projects run in parallel, and their writes that arrive
// together are committed in one transaction; a refused append never joins one.
class ProjectLogs {
public:
    // How long an append based on the stored sequence waits for one ahead of it in the
    // line that a stale refusal sent back (see `AppendTurns`): a client's round trip, with
    // room for a busy machine (8 writers on 6 busy cores came back after 5 to 20 ms in some
    // rounds, never later).
    static constexpr std::chrono::microseconds defaultTurnHold{20'000};
    // How long a request waits for its project's turn (and for its write's group to start)
    // before it is answered 503 with Retry-After.
    static constexpr std::chrono::milliseconds defaultTurnWait{5'000};
    // The Retry-After of that answer, in seconds.
    static constexpr int busyRetryAfterSeconds = 1;
    // That answer: the server's overload answer, 503 with Retry-After.
    static AppendRefusal busyRefusal();

    // What tests put between the steps of a turn; empty in a running server.
    struct TurnHooks {
        // Runs while a request holds the project's turn with the project's lock let go: after
        // a write's commit, before its outcome is folded in or anyone answered; and while a
        // membership change holds the turn, before the change is stored.
        std::function<void(const std::string& projectID)> whileTurnHeld;
    };

    // `commit` stores a group of appends' writes; the database's own group write when empty
    // (tests put a failing or a gated one in between).
    explicit ProjectLogs(WorkspaceDatabase& database, EventGroupCommitter::Committing commit = {},
                         std::chrono::microseconds turnHold = defaultTurnHold,
                         std::chrono::milliseconds turnWait = defaultTurnWait, TurnHooks hooks = {});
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

    std::expected<AppendOutcome, AppendRefusal> append(AppendRequest request);
    // The refusal of an append of `actorUserID` whose base cannot succeed (behind or past
    // the stored log), asked before anything else is read for it (its workspace's roster,
    // its command's checks): such appends cost the others no more than the project's lock
    // for a moment. None when the base may succeed, or the project is unknown (`append`
    // answers then).
    std::optional<AppendRefusal> refusedOnArrival(const std::string& projectID, const std::string& actorUserID,
                                                  std::int64_t baseSequence);
    // The project's latest sequence when it recorded this very command already (the same
    // id, the same request): sent again whatever its base, it is answered as taken, never
    // as stale. None otherwise.
    std::optional<std::int64_t> alreadyTaken(const std::string& projectID, const WorkspaceCommand& command);
    // Ends the claims that departing accounts hold on the collective projects named, in the
    // transaction of the membership change that makes them depart: `change` makes that
    // change and stores the release writes it is given with it, answering whether it
    // committed; nothing is released when it did not. Each account's releases on a project
    // are one batch recorded for that account, self releases with the cause that the
    // claimant left, so every client's claim fold takes them. The projects' turns are held
    // from before the releases are decided until the change is stored, so no claim (and no
    // append of a leaving account) lands in between.
    MembershipChange endMemberships(const std::vector<Departure>& departures, Instant now,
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
    // Server batches waiting for the project's turn.
    std::size_t serverBatchesWaiting(const std::string& projectID);
    // Appends of the project based on its stored sequence waiting for their turn (none of
    // the project's writes in flight).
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
    struct PendingAppend;
    struct PendingBatch;
    struct DecidedWrite;
    struct ServerBatchGroup;
    struct HeldProject;
    using AppendAnswer = std::expected<AppendOutcome, AppendRefusal>;
    using ServerBatchAnswer = std::expected<ServerBatchOutcome, AppendRefusal>;
    using Decision = std::expected<std::optional<DecidedWrite>, AppendRefusal>;

    std::chrono::steady_clock::time_point deadline() const;

    // The appends' road, a step each.
    // The refusal of an append whose base cannot succeed, before it takes a place or a turn.
    std::optional<AppendRefusal> refusalOnArrival(Project& state, const std::string& actorUserID,
                                                  std::int64_t baseSequence);
    // The append in the project's line, with its place among the appends and its deadline.
    std::shared_ptr<PendingAppend> joinAppendLine(Project& state, AppendRequest request);
    // The answer of an append whose deadline came before its answer or its turn.
    AppendRefusal leaveAppendLine(Project& state, PendingAppend& pending);
    // As the holder of the turn, decides and commits the waiting appends, a write at a time,
    // until its own append is answered; then hands the turn on.
    void leadAppends(Project& state, std::unique_lock<std::mutex>& lock, PendingAppend& own);
    // Waits, at most until `deadline`, while an append ahead of the line is on its way back.
    void awaitReturningAppends(Project& state, std::unique_lock<std::mutex>& lock,
                               std::chrono::steady_clock::time_point deadline);
    // The appends in the line in the order of their places.
    std::vector<std::shared_ptr<PendingAppend>> appendsInTurnOrder(Project& state) const;
    // Decides the appends in the line in order: those refused or changing nothing are
    // answered, the first taken is written, and the others are answered once it is stored.
    void takeAppendTurn(Project& state, std::unique_lock<std::mutex>& lock);
    Decision decideAppendSafely(Project& state, const AppendRequest& request);
    // Decides one append against the project as it stands: its write, none (a replay, or a
    // command that changes nothing), or its refusal.
    Decision decideAppend(Project& state, const AppendRequest& request);
    // The events of a command new to the project, judged by the project's rules.
    std::expected<std::vector<WorkspaceEvent>, AppendRefusal> commandEvents(Project& state, const AppendRequest& request,
                                                                            const AppendAccess& access);
    // The envelopes of the events after the stored log, checked against the claim rules
    // as every client will fold them, and the write that stores them.
    std::expected<DecidedWrite, AppendRefusal> decidedWrite(const Project& state, const AppendRequest& request,
                                                            const std::string& contract,
                                                            std::vector<WorkspaceEvent> events,
                                                            WorkspaceDatabase::RecordedCommand command) const;
    void writeAppend(Project& state, std::unique_lock<std::mutex>& lock, const std::shared_ptr<PendingAppend>& writer,
                     DecidedWrite& decided);
    // Answers an append in its slot; one answered stale keeps its place.
    void answerAppend(Project& state, PendingAppend& pending, AppendAnswer answer, bool stale = false);
    // The appends still in the line are based on the sequence before the write just stored:
    // each is answered stale and keeps its place.
    void answerLineStale(Project& state);

    // Stores a decided write with the lock let go, and folds it in once stored. Called by
    // the holder of the project's turn, with the lock held; returns with it held.
    EventGroupCommitter::Outcome store(Project& state, std::unique_lock<std::mutex>& lock, const std::string& projectID,
                                       DecidedWrite& decided);

    // The server batches' road.
    // As the holder of the turn, decides the waiting batches together, a group at a time,
    // until its own is answered; then hands the turn on.
    void leadServerBatches(Project& state, std::unique_lock<std::mutex>& lock, PendingBatch& own);
    // Decides the batches taken under the turn and commits those accepted in one write; a
    // batch that names a task or command already in the group goes back to the head of the
    // line for the next.
    void decideServerBatches(Project& state, std::unique_lock<std::mutex>& lock,
                             const std::vector<std::shared_ptr<PendingBatch>>& taken);
    // Adds the batch's checked events to the group, or answers it (a replay or a refusal).
    std::optional<ServerBatchAnswer> decideServerBatch(Project& state, const ServerBatch& batch, ServerBatchGroup& group);
    void commitServerBatches(Project& state, std::unique_lock<std::mutex>& lock, ServerBatchGroup& group);
    void answerServerBatch(Project& state, PendingBatch& pending, ServerBatchAnswer answer);

    // Holds the turns of the projects named, in their order; none when one did not come
    // within the bound (those held are handed on).
    std::optional<std::vector<HeldProject>> holdTurns(const std::vector<std::string>& projectIDs);

    WorkspaceDatabase& database_;
    std::chrono::microseconds turnHold_;
    std::chrono::milliseconds turnWait_;
    TurnHooks hooks_;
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
