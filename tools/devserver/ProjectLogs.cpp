#include "devserver/ProjectLogs.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <span>
#include <unordered_set>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/projections/teams/MemberOwnerPeople.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/agents/AgentRuleSentence.hpp"
#include "devserver/CollectiveBoardRules.hpp"
#include "devserver/WorkspaceDatabase.hpp"

namespace dovede::devserver {

struct ProjectLogs::PendingBatch {
    const ServerBatch* batch = nullptr;
    std::optional<std::expected<ServerBatchOutcome, AppendRefusal>> answer;
};

struct ProjectLogs::Project {
    std::mutex mutex;
    // A write of the project is being committed, with `mutex` released meanwhile: the
    // state stays as stored until the commit ends, and no other write is decided before.
    bool committing = false;
    std::condition_variable commitEnded;
    // Appends waiting for that commit to end.
    std::size_t appendsWaiting = 0;
    // Appends based on the stored sequence waiting for their turn, and the line they keep.
    std::size_t appendsWaitingForTurn = 0;
    AppendTurns turns{std::chrono::microseconds(0)};
    // Server batches waiting for the project's lock, oldest first.
    std::mutex queueMutex;
    std::vector<PendingBatch*> queue;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    // The hashes of the command ids recorded in the project's log, so that only a command id
    // that may have been recorded costs a look into the database for its digest. Noted under
    // the project's lock before each write's commit.
    std::unordered_set<std::size_t> recordedCommands;
    void recorded(const std::string& commandID) { recordedCommands.insert(std::hash<std::string>{}(commandID)); }
    bool mayHaveRecorded(const std::string& commandID) const {
        return recordedCommands.contains(std::hash<std::string>{}(commandID));
    }
    WorkspaceSnapshot snapshot;
    TaskResponsibilityState responsibility;
    std::int64_t latestSequence = 0;
};

namespace {

using Json = nlohmann::json;
constexpr std::int64_t envelopeSchemaVersion = 1;

AppendRefusal invalid(std::string message) { return AppendRefusal{422, "COMMAND_INVALID", std::move(message), {}}; }

// The refusal for an event history the claim rules do not allow, in the codes the
// client acts on.
AppendRefusal claimRefusal(const TaskResponsibilityInvariantViolation& violation) {
    using V = TaskResponsibilityInvariantViolation;
    const std::string message = violation.errorDescription();
    if (std::holds_alternative<V::TaskAlreadyClaimed>(violation.value)) {
        return {409, "TASK_ALREADY_CLAIMED", message, {}};
    }
    if (std::holds_alternative<V::TaskNotClaimed>(violation.value)) return {409, "TASK_CLAIM_REQUIRED", message, {}};
    if (std::holds_alternative<V::InvalidSelfReleaseActor>(violation.value) ||
        std::holds_alternative<V::InvalidOwnerReleaseActor>(violation.value)) {
        return {403, "CLAIM_RELEASE_FORBIDDEN", message, {}};
    }
    return invalid(message);
}

// Whether the account is the workspace's owner or one of its members, as the roster of an
// append lists them.
bool inRoster(const SharedWorkspace& roster, const UUID& userID) {
    if (roster.ownerUserID == userID) return true;
    return std::any_of(roster.members.begin(), roster.members.end(),
                       [&](const SharedWorkspaceMember& member) { return member.userID == userID; });
}

// Claims exist only on collective boards, where the server records who claims; the
// shared reducer refuses both commands everywhere else.
std::optional<std::expected<std::vector<WorkspaceEvent>, AppendRefusal>> claimEvents(
    const AppendRequest& request, const WorkspaceSnapshot& snapshot, const TaskResponsibilityState& responsibility,
    UUIDWorkspaceIDGenerator& ids) {
    const auto* claim = request.command.getIf<WorkspaceCommand::ClaimWorkItem>();
    const auto* release = request.command.getIf<WorkspaceCommand::ReleaseWorkItem>();
    if (!claim && !release) return std::nullopt;
    const WorkItemID& itemID = claim ? claim->itemID : release->itemID;
    if (WorkspaceReducer::historyContainsCommand(snapshot, request.command.id())) return std::vector<WorkspaceEvent>{};
    auto held = responsibility.responsibility(itemID);
    if (!held) return std::unexpected(invalid("The task does not exist."));
    const auto claimant = held->claimantUserID();
    const auto actor = UUID::parse(request.actorUserID);
    if (claim) {
        if (claimant && claimant == actor) return std::vector<WorkspaceEvent>{};
        if (claimant && inRoster(request.roster, *claimant)) {
            return std::unexpected(AppendRefusal{409, "TASK_ALREADY_CLAIMED", "Someone else has claimed this task.", {}});
        }
        std::vector<WorkspaceEvent> events;
        // A claimant who is no longer a member holds nothing (a history written before
        // leaving released claims keeps such a claim): it ends first, as her leaving ends
        // it now, so that every client's claim fold takes the new one. The taker is not the
        // claimant, so it is an owner release in the fold's terms.
        if (claimant) {
            events.push_back(WorkspaceEvent::WorkItemReleased{ids.eventID(), claim->commandID, request.now, itemID,
                                                              WorkItemReleaseReason::ownerReleased,
                                                              WorkItemReleaseCause::claimantLeft});
        }
        events.push_back(WorkspaceEvent::WorkItemClaimed{ids.eventID(), claim->commandID, request.now, itemID});
        return events;
    }
    if (!claimant) return std::vector<WorkspaceEvent>{};
    if (claimant != actor && !request.actorOwnsWorkspace) {
        return std::unexpected(
            AppendRefusal{403, "CLAIM_RELEASE_FORBIDDEN", "Only the claimant or the project's owner can release this task.", {}});
    }
    const auto reason = claimant == actor ? WorkItemReleaseReason::selfReleased : WorkItemReleaseReason::ownerReleased;
    return std::vector<WorkspaceEvent>{
        WorkspaceEvent::WorkItemReleased{ids.eventID(), release->commandID, request.now, itemID, reason, std::nullopt}};
}

// The claim state after the new envelopes, which the claim fold must accept as every
// client will fold them.
std::expected<TaskResponsibilityState, AppendRefusal> claimChecked(
    ProjectBoardMode boardMode, TaskResponsibilityState responsibility,
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    if (auto violation = TaskResponsibilityFold::foldInPlace(boardMode, envelopes, responsibility)) {
        return std::unexpected(claimRefusal(*violation));
    }
    return responsibility;
}

// A client never records a file kept on the server by itself (the shared reducer refuses
// it): the server attaches one when a completed upload of this project is exactly the
// recorded file, by its identifiers, task, name, type and size. None for any other command.
std::optional<std::expected<std::vector<WorkspaceEvent>, AppendRefusal>> remoteAttachmentEvents(
    const AppendRequest& request, const WorkspaceSnapshot& snapshot, WorkspaceDatabase& database,
    UUIDWorkspaceIDGenerator& ids) {
    const auto* add = request.command.getIf<WorkspaceCommand::AddAttachment>();
    if (!add || add->attachment.storageKind == AttachmentStorageKind::local) return std::nullopt;
    if (WorkspaceReducer::historyContainsCommand(snapshot, request.command.id())) return std::vector<WorkspaceEvent>{};
    const auto& attachment = add->attachment;
    if (!snapshot.workItems.contains(add->itemID)) return std::unexpected(invalid("The task does not exist."));
    const auto upload = database.attachment(request.projectID, attachment.id.rawValue);
    const bool matches = upload && upload->completed && !upload->deletedAt &&
                         attachment.storageKind == AttachmentStorageKind::remoteAvailable &&
                         attachment.workItemID == add->itemID && upload->workItemID == add->itemID.rawValue &&
                         upload->blobID == attachment.blobID.rawValue && upload->filename == attachment.filename &&
                         upload->contentType == attachment.contentType && upload->byteSize == attachment.byteSize;
    if (!matches) return std::unexpected(invalid("The attached file does not match a completed upload of this project."));
    return std::vector<WorkspaceEvent>{
        WorkspaceEvent::AttachmentAdded{ids.eventID(), add->commandID, request.now, add->itemID, attachment}};
}

// The server's files that the events take off the board, as held before them: a removed
// attachment, and every file of a deleted task or of a board loaded afresh.
std::vector<std::string> attachmentsTakenOff(const WorkspaceSnapshot& snapshot, const std::vector<WorkspaceEvent>& events) {
    std::vector<std::string> taken;
    const auto filesOf = [&](const WorkItemID& itemID) {
        const auto held = snapshot.attachmentsByWorkItem.find(itemID);
        if (held == snapshot.attachmentsByWorkItem.end()) return;
        for (const auto& file : held->second) {
            if (file.storageKind != AttachmentStorageKind::local) taken.push_back(file.id.rawValue);
        }
    };
    for (const auto& event : events) {
        if (const auto* removed = event.getIf<WorkspaceEvent::AttachmentRemoved>()) {
            taken.push_back(removed->attachmentID.rawValue);
        } else if (const auto* deleted = event.getIf<WorkspaceEvent::WorkItemsDeleted>()) {
            for (const auto& item : deleted->items) filesOf(item.id);
        } else if (const auto* cleared = event.getIf<WorkspaceEvent::CompletedWorkItemsDeleted>()) {
            for (const auto& item : cleared->items) filesOf(item.id);
        } else if (event.getIf<WorkspaceEvent::WorkspaceLoaded>()) {
            for (const auto& [itemID, files] : snapshot.attachmentsByWorkItem) filesOf(itemID);
        }
    }
    return taken;
}

std::vector<std::string> textsOf(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    std::vector<std::string> texts;
    texts.reserve(envelopes.size());
    for (const auto& envelope : envelopes) texts.push_back(json::Codec<SharedWorkspaceEventEnvelope>::encode(envelope).dump());
    return texts;
}

std::optional<ProjectBoardMode> boardModeNamed(const std::string& name) {
    if (name == "personal") return ProjectBoardMode::personal;
    if (name == "collective") return ProjectBoardMode::collective;
    return std::nullopt;
}

}  // namespace

std::string producerContractOf(const std::string& boardMode) {
    return boardMode == "collective" ? "dovede.lifecycle.v3" : "dovede.lifecycle.v2";
}

namespace {

// The envelopes of the batch's events from `firstIndex` on (the batch counting `count`
// events and starting at `firstSequence`).
std::vector<SharedWorkspaceEventEnvelope> envelopesOf(const std::string& workspaceID, const std::string& projectID,
                                                      std::int64_t firstSequence, const std::string& actorUserID,
                                                      const std::string& producerContract, const std::string& batchID,
                                                      std::int64_t count, std::int64_t firstIndex,
                                                      std::span<const WorkspaceEvent> events,
                                                      const std::optional<std::string>& actorAgentID) {
    const UUID workspace = *UUID::parse(workspaceID);
    const UUID project = *UUID::parse(projectID);
    const std::optional<UUID> actor = UUID::parse(actorUserID);
    const std::optional<UUID> agent = actorAgentID ? UUID::parse(*actorAgentID) : std::nullopt;
    std::vector<SharedWorkspaceEventEnvelope> envelopes;
    envelopes.reserve(events.size());
    for (std::size_t offset = 0; offset < events.size(); ++offset) {
        const WorkspaceEvent& event = events[offset];
        const std::int64_t index = firstIndex + static_cast<std::int64_t>(offset);
        envelopes.emplace_back(envelopeSchemaVersion, firstSequence + index, event.id(), event.commandID(), workspace,
                               project, actor, std::string(event.eventType()), event.occurredAt(), event, batchID,
                               index, count, agent, producerContract);
    }
    return envelopes;
}

std::vector<SharedWorkspaceEventEnvelope> envelopesOf(const std::string& workspaceID, const std::string& projectID,
                                                      std::int64_t firstSequence, const std::string& actorUserID,
                                                      const std::string& producerContract,
                                                      const std::vector<WorkspaceEvent>& events,
                                                      const std::optional<std::string>& actorAgentID) {
    return envelopesOf(workspaceID, projectID, firstSequence, actorUserID, producerContract,
                       UUID::random().lowercaseString(), static_cast<std::int64_t>(events.size()), 0, events,
                       actorAgentID);
}

}  // namespace

std::vector<std::string> envelopeTexts(const std::string& workspaceID, const std::string& projectID,
                                       std::int64_t firstSequence, const std::string& actorUserID,
                                       const std::string& producerContract, const std::vector<WorkspaceEvent>& events,
                                       const std::optional<std::string>& actorAgentID) {
    return textsOf(envelopesOf(workspaceID, projectID, firstSequence, actorUserID, producerContract, events, actorAgentID));
}

std::vector<SharedWorkspaceEventEnvelope> envelopesOfPart(const std::string& workspaceID, const std::string& projectID,
                                                          std::int64_t firstSequence, const std::string& actorUserID,
                                                          const std::string& producerContract,
                                                          const std::string& batchID, std::int64_t count,
                                                          std::int64_t firstIndex,
                                                          std::span<const WorkspaceEvent> events) {
    return envelopesOf(workspaceID, projectID, firstSequence, actorUserID, producerContract, batchID, count, firstIndex,
                       events, std::nullopt);
}

std::vector<std::string> envelopeTextsOf(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    return textsOf(envelopes);
}

std::vector<std::string> envelopeTextsOfPart(const std::string& workspaceID, const std::string& projectID,
                                             std::int64_t firstSequence, const std::string& actorUserID,
                                             const std::string& producerContract, const std::string& batchID,
                                             std::int64_t count, std::int64_t firstIndex,
                                             std::span<const WorkspaceEvent> events) {
    return textsOf(envelopesOf(workspaceID, projectID, firstSequence, actorUserID, producerContract, batchID, count,
                               firstIndex, events, std::nullopt));
}

// Marks the project's write as in flight and releases its lock for the commit, so that
// readers and refusals do not wait for the disk; `stored` takes the lock back to fold the
// stored write in. Ends the flight (its lock held) when it goes out of scope, once memory
// shows what the disk holds, and wakes the project's waiting writers.
class ProjectLogs::CommitInFlight {
public:
    CommitInFlight(Project& state, std::unique_lock<std::mutex>& lock)
        : state_(state), lock_(lock), before_(state.latestSequence) {
        state_.committing = true;
        lock_.unlock();
    }
    CommitInFlight(const CommitInFlight&) = delete;
    CommitInFlight& operator=(const CommitInFlight&) = delete;
    void stored() {
        if (!lock_.owns_lock()) lock_.lock();
    }
    ~CommitInFlight() {
        stored();
        // The appends waiting for this commit are stale by it, before any of them is woken.
        if (state_.latestSequence != before_) state_.turns.stored(state_.latestSequence, std::chrono::steady_clock::now());
        state_.committing = false;
        state_.commitEnded.notify_all();
    }

private:
    Project& state_;
    std::unique_lock<std::mutex>& lock_;
    std::int64_t before_;
};

ProjectLogs::ProjectLogs(WorkspaceDatabase& database, EventGroupCommitter::Committing commit,
                         std::chrono::microseconds turnHold)
    : database_(database),
      turnHold_(turnHold),
      committer_(commit ? std::move(commit) : [&database](std::span<const WorkspaceDatabase::EventWrite* const> writes) {
          return database.appendEventGroup(writes);
      }) {}
ProjectLogs::~ProjectLogs() = default;

std::optional<std::string> ProjectLogs::loadAll() {
    for (const auto& project : database_.allProjects()) {
        if (auto failure = load(project.id, project.boardMode)) return failure;
    }
    return std::nullopt;
}

std::shared_ptr<ProjectLogs::Project> ProjectLogs::emptyProject(const std::string& boardMode) const {
    auto project = std::make_shared<Project>();
    project->boardMode = boardModeNamed(boardMode).value_or(ProjectBoardMode::personal);
    project->turns = AppendTurns(turnHold_);
    return project;
}

void ProjectLogs::install(const std::string& projectID, std::shared_ptr<Project> project,
                          std::vector<WorkspaceEvent> events, TaskResponsibilityState responsibility) {
    project->snapshot = WorkspaceReducer::replay(std::move(events));
    project->responsibility = std::move(responsibility);
    for (const auto& commandID : database_.commandIDs(projectID)) project->recorded(commandID);
    std::lock_guard lock(mutex_);
    projects_[projectID] = std::move(project);
}

std::optional<std::string> ProjectLogs::load(const std::string& projectID, const std::string& boardMode) {
    auto loaded = emptyProject(boardMode);
    // The log is read a page at a time, so only a page of its texts and envelopes is held
    // beside the events the snapshot keeps.
    constexpr std::int64_t page = 1024;
    std::vector<WorkspaceEvent> events;
    auto responsibility = TaskResponsibilityState::empty();
    for (;;) {
        const std::int64_t after = loaded->latestSequence;
        const auto texts = database_.events(projectID, after, page);
        std::vector<SharedWorkspaceEventEnvelope> envelopes;
        envelopes.reserve(texts.size());
        try {
            for (const auto& text : texts) {
                envelopes.push_back(json::Codec<SharedWorkspaceEventEnvelope>::decode(Json::parse(text)));
                events.push_back(envelopes.back().payload);
                loaded->latestSequence = envelopes.back().serverSequence;
            }
        } catch (const std::exception& error) {
            return "The stored log of project " + projectID + " does not read: " + error.what();
        }
        // A log the server wrote itself keeps the claim rules, so the fold cannot fail; one
        // that does is reported rather than served with a wrong claim state.
        auto folded = TaskResponsibilityFold::fold(loaded->boardMode, envelopes, std::move(responsibility));
        if (!folded) return "The stored log of project " + projectID + " breaks the claim rules: " + folded.error().errorDescription();
        responsibility = std::move(*folded);
        if (static_cast<std::int64_t>(texts.size()) < page) break;
        // The next page starts after this one's last envelope: one numbered behind its row
        // would read the same page again.
        if (loaded->latestSequence <= after) return "The stored log of project " + projectID + " is out of order.";
    }
    install(projectID, std::move(loaded), std::move(events), std::move(responsibility));
    return std::nullopt;
}

std::optional<std::string> ProjectLogs::adopt(const std::string& projectID, const std::string& boardMode,
                                              const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    auto adopted = emptyProject(boardMode);
    auto folded = TaskResponsibilityFold::fold(adopted->boardMode, envelopes, TaskResponsibilityState::empty());
    if (!folded) return "The log of project " + projectID + " breaks the claim rules: " + folded.error().errorDescription();
    std::vector<WorkspaceEvent> events;
    events.reserve(envelopes.size());
    for (const auto& envelope : envelopes) {
        if (envelope.serverSequence <= adopted->latestSequence) return "The log of project " + projectID + " is out of order.";
        adopted->latestSequence = envelope.serverSequence;
        events.push_back(envelope.payload);
    }
    install(projectID, std::move(adopted), std::move(events), std::move(*folded));
    return std::nullopt;
}

std::shared_ptr<ProjectLogs::Project> ProjectLogs::project(const std::string& projectID) {
    std::lock_guard lock(mutex_);
    auto found = projects_.find(projectID);
    return found == projects_.end() ? nullptr : found->second;
}

std::int64_t ProjectLogs::latestSequence(const std::string& projectID) {
    auto state = project(projectID);
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    return state->latestSequence;
}

std::expected<AppendOutcome, AppendRefusal> ProjectLogs::append(const AppendRequest& request) {
    auto state = project(request.projectID);
    if (!state) return std::unexpected(AppendRefusal{404, std::nullopt, "Project not found.", {}});
    std::unique_lock lock(state->mutex);
    const std::string turnKey = request.actorUserID + '\n' + request.command.id().rawValue;
    // Whether this request holds a place among the appends in the server; answered other
    // than stale, it leaves the line (once the lock is held again) and lets those behind it
    // look again.
    bool counted = false;
    struct LeavesLine {
        Project& state;
        const std::string& key;
        const bool& counted;
        bool refused = false;
        ~LeavesLine() {
            if (refused) return;
            state.turns.answered(key, counted);
            if (state.appendsWaitingForTurn > 0) state.commitEnded.notify_all();
        }
    } leaves{*state, turnKey, counted};
    // A base behind the stored log is refused at once, even while a write of the project is
    // being committed. A base equal to it waits for that commit: the write makes it stale,
    // unless the commit fails; answered before, a refusal or a replay would name a sequence
    // the disk may never hold. With no write in flight, it waits while an append ahead of it
    // in the line is due.
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        if (request.baseSequence != state->latestSequence) {
            state->turns.refused(turnKey, request.baseSequence, state->latestSequence, counted, now);
            leaves.refused = true;
            return std::unexpected(AppendRefusal{409, "STALE_SEQUENCE",
                                                 "This shared project has newer changes. Latest sequence: " +
                                                     std::to_string(state->latestSequence) + ".",
                                                 state->latestSequence});
        }
        const auto until = state->committing ? std::nullopt : state->turns.wait(turnKey, state->latestSequence, now);
        if (!state->committing && !until) break;
        if (!counted) {
            state->turns.waiting(turnKey, state->latestSequence, now);
            counted = true;
        }
        if (state->committing) {
            ++state->appendsWaiting;
            state->commitEnded.wait(lock);
            --state->appendsWaiting;
            continue;
        }
        ++state->appendsWaitingForTurn;
        if (*until == AppendTurns::TimePoint::max()) {
            state->commitEnded.wait(lock);
        } else {
            state->commitEnded.wait_until(lock, *until);
        }
        --state->appendsWaitingForTurn;
    }
    // A command id names one command for good: sent again with the same command it is a
    // replay (answered, nothing recorded); with another command it is refused, so the
    // second edit is never acknowledged and dropped.
    const std::string commandID = request.command.id().rawValue;
    const std::string digest = sha256::hexDigest(json::Codec<WorkspaceCommand>::encode(request.command).dump());
    if (auto recorded = state->mayHaveRecorded(commandID) ? database_.commandDigest(request.projectID, commandID)
                                                          : std::nullopt) {
        if (*recorded == digest) return AppendOutcome{{}, state->latestSequence};
        return std::unexpected(AppendRefusal{409, "COMMAND_ID_CONFLICT",
                                             "This change reused the identity of another change. It has not been saved.",
                                             {}});
    }
    const std::string contract = producerContractOf(state->boardMode == ProjectBoardMode::collective ? "collective" : "personal");
    if (request.producerContract.value_or("dovede.lifecycle.v2") != contract) {
        return std::unexpected(invalid("This project takes commands produced under " + contract + "."));
    }

    UUIDWorkspaceIDGenerator ids;
    std::vector<WorkspaceEvent> events;
    auto claimed = state->boardMode == ProjectBoardMode::collective
                       ? claimEvents(request, state->snapshot, state->responsibility, ids)
                       : std::nullopt;
    if (claimed) {
        if (!*claimed) return std::unexpected(claimed->error());
        events = std::move(**claimed);
    } else {
        const bool repeated = WorkspaceReducer::historyContainsCommand(state->snapshot, request.command.id());
        // A blocker handed to a member whose person the project lacks: her person, as the
        // server names her, goes first, and the command is judged on the board with it. The
        // board is copied only then, once per member and project.
        std::optional<WorkspaceEvent> memberPerson;
        std::optional<WorkspaceSnapshot> withMember;
        if (request.namedMember && !repeated) {
            if (auto person = MemberOwnerPeople::missingMemberPerson(request.command, {*request.namedMember},
                                                                     state->snapshot.people)) {
                withMember = state->snapshot;
                // Judged on a board holding her person under another command's id: under the
                // command's own, the reducer would take the command as applied already.
                WorkspaceReducer::reduce(*withMember, WorkspaceEvent::PersonUpserted{ids.eventID(),
                                                                                     WorkspaceCommandID(UUID::random().lowercaseString()),
                                                                                     request.now, *person});
                memberPerson = WorkspaceEvent::PersonUpserted{ids.eventID(), request.command.id(), request.now,
                                                              std::move(*person)};
            }
        }
        const WorkspaceSnapshot& board = withMember ? *withMember : state->snapshot;
        // A repeated command is answered by the reducer as already applied, whatever the
        // board looks like now.
        if (state->boardMode == ProjectBoardMode::collective && !repeated) {
            if (auto refused = CollectiveBoardRules::refusal(request.command, board, state->responsibility,
                                                             request.roster, *UUID::parse(request.projectID),
                                                             *UUID::parse(request.actorUserID))) {
                return std::unexpected(std::move(*refused));
            }
        }
        if (auto remote = remoteAttachmentEvents(request, state->snapshot, database_, ids)) {
            if (!*remote) return std::unexpected(remote->error());
            events = std::move(**remote);
        } else {
            const auto context = WorkspaceReducer::mintedContext(request.command, board, request.now, ids);
            auto validated = WorkspaceReducer::validateBase(request.command, board, context);
            if (!validated) return std::unexpected(invalid(validated.error().errorDescription()));
            events = std::move(*validated);
            if (memberPerson && !events.empty()) events.insert(events.begin(), std::move(*memberPerson));
        }
    }
    if (events.empty()) return AppendOutcome{{}, state->latestSequence};

    return record(*state, lock, request.workspaceID, request.projectID, request.actorUserID, std::nullopt, contract,
                  events, request.now, WorkspaceDatabase::RecordedCommand{commandID, digest});
}

std::expected<AppendOutcome, AppendRefusal> ProjectLogs::record(Project& state, std::unique_lock<std::mutex>& lock,
                                                                const std::string& workspaceID,
                                                                const std::string& projectID,
                                                                const std::string& actorUserID,
                                                                const std::optional<std::string>& actorAgentID,
                                                                const std::string& contract,
                                                                const std::vector<WorkspaceEvent>& events, Instant now,
                                                                WorkspaceDatabase::RecordedCommand command) {
    const std::int64_t first = state.latestSequence + 1;
    const auto envelopes = envelopesOf(workspaceID, projectID, first, actorUserID, contract, events, actorAgentID);
    // Checked against the records of the tasks the envelopes name, not a copy of the
    // project's whole claim state.
    if (auto checked = TaskResponsibilityFold::check(state.boardMode, envelopes, state.responsibility); !checked) {
        return std::unexpected(claimRefusal(checked.error()));
    }
    // A later append to the project is checked against this write only once it is stored.
    WorkspaceDatabase::EventWrite write{projectID, first, textsOf(envelopes), static_cast<std::int64_t>(now.unixSeconds()),
                                        std::move(command)};
    write.removedAttachmentIDs = attachmentsTakenOff(state.snapshot, events);
    // Noted before the commit, which may store it even when it reports a failure: a command
    // id noted and not stored costs only a look into the database.
    if (write.command) state.recorded(write.command->commandID);
    CommitInFlight inFlight(state, lock);
    if (!committer_.commit(write)) {
        return std::unexpected(AppendRefusal{500, std::nullopt, "The change could not be saved.", {}});
    }
    inFlight.stored();
    for (const auto& event : events) WorkspaceReducer::reduce(state.snapshot, event);
    // The check above passed against this very state, so the fold cannot stop part way.
    TaskResponsibilityFold::foldInPlace(state.boardMode, envelopes, state.responsibility);
    state.latestSequence = first + static_cast<std::int64_t>(events.size()) - 1;
    return AppendOutcome{std::move(write.envelopes), state.latestSequence};
}

bool ProjectLogs::endMemberships(const std::vector<Departure>& departures, Instant now,
                                 const std::function<bool(WorkspaceDatabase::EventWrites)>& change) {
    // Who leaves which project, by project id: the projects are held in that order, so two
    // membership changes never wait for each other's projects crosswise.
    struct Leaving {
        std::string workspaceID;
        std::set<std::string> userIDs;
    };
    std::map<std::string, Leaving> byProject;
    for (const auto& departure : departures) {
        for (const auto& projectID : departure.projectIDs) {
            auto& leaving = byProject[projectID];
            leaving.workspaceID = departure.workspaceID;
            leaving.userIDs.insert(departure.userID);
        }
    }
    struct Held {
        std::shared_ptr<Project> state;
        std::unique_lock<std::mutex> lock;
        std::vector<WorkspaceEvent> events;
        std::vector<SharedWorkspaceEventEnvelope> envelopes;
        WorkspaceDatabase::EventWrite write;
    };
    std::vector<Held> held;
    held.reserve(byProject.size());
    UUIDWorkspaceIDGenerator ids;
    for (const auto& [projectID, leaving] : byProject) {
        auto state = project(projectID);
        if (!state) continue;
        std::unique_lock lock(state->mutex);
        // A write of the project in flight is stored or dropped before the claims are read.
        state->commitEnded.wait(lock, [&] { return !state->committing; });
        if (state->boardMode != ProjectBoardMode::collective) continue;
        const auto owners = state->responsibility.owners();
        Held one{state, std::move(lock), {}, {}, {}};
        std::int64_t next = state->latestSequence + 1;
        for (const auto& userID : leaving.userIDs) {
            const auto leaver = UUID::parse(userID);
            if (!leaver) continue;
            std::vector<WorkItemID> tasks;
            for (const auto& [itemID, holder] : owners) {
                if (holder == *leaver) tasks.push_back(itemID);
            }
            if (tasks.empty()) continue;
            std::sort(tasks.begin(), tasks.end(),
                      [](const WorkItemID& lhs, const WorkItemID& rhs) { return lhs.rawValue < rhs.rawValue; });
            const WorkspaceCommandID commandID = ids.commandID();
            std::vector<WorkspaceEvent> events;
            for (const auto& itemID : tasks) {
                events.push_back(WorkspaceEvent::WorkItemReleased{ids.eventID(), commandID, now, itemID,
                                                                  WorkItemReleaseReason::selfReleased,
                                                                  WorkItemReleaseCause::claimantLeft});
            }
            auto envelopes = envelopesOf(leaving.workspaceID, projectID, next, userID,
                                         producerContractOf("collective"), events, std::nullopt);
            next += static_cast<std::int64_t>(events.size());
            one.events.insert(one.events.end(), events.begin(), events.end());
            one.envelopes.insert(one.envelopes.end(), envelopes.begin(), envelopes.end());
        }
        // Released as the claim state stands under the lock, so the check cannot fail; a
        // release that did would be one no client could fold, better never written.
        if (!one.events.empty() &&
            !TaskResponsibilityFold::check(ProjectBoardMode::collective, one.envelopes, state->responsibility)) {
            one.events.clear();
            one.envelopes.clear();
        }
        one.write = WorkspaceDatabase::EventWrite{projectID, state->latestSequence + 1, textsOf(one.envelopes),
                                                  static_cast<std::int64_t>(now.unixSeconds()), std::nullopt};
        // Held even when the account holds nothing here, so that no take of hers lands
        // before she is gone.
        held.push_back(std::move(one));
    }
    std::vector<const WorkspaceDatabase::EventWrite*> writes;
    writes.reserve(held.size());
    for (const auto& one : held) {
        if (!one.events.empty()) writes.push_back(&one.write);
    }
    if (!change(writes)) return false;
    for (auto& one : held) {
        if (one.events.empty()) continue;
        Project& state = *one.state;
        for (const auto& event : one.events) WorkspaceReducer::reduce(state.snapshot, event);
        TaskResponsibilityFold::foldInPlace(ProjectBoardMode::collective, one.envelopes, state.responsibility);
        state.latestSequence += static_cast<std::int64_t>(one.events.size());
        // Appends based on the sequence before the releases are stale by them.
        state.turns.stored(state.latestSequence, std::chrono::steady_clock::now());
        state.commitEnded.notify_all();
    }
    return true;
}

std::size_t ProjectLogs::serverBatchesWaiting(const std::string& projectID) {
    auto state = project(projectID);
    if (!state) return 0;
    std::lock_guard queued(state->queueMutex);
    return state->queue.size();
}

std::size_t ProjectLogs::appendsWaitingForTurn(const std::string& projectID) {
    auto state = project(projectID);
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    return state->appendsWaitingForTurn;
}

std::size_t ProjectLogs::appendsWaitingForCommit(const std::string& projectID) {
    auto state = project(projectID);
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    return state->appendsWaiting;
}

bool ProjectLogs::inspect(const std::string& projectID, const std::function<void(const ProjectState&)>& read) {
    auto state = project(projectID);
    if (!state) return false;
    std::lock_guard lock(state->mutex);
    read(ProjectState{state->boardMode, state->snapshot, state->responsibility, state->latestSequence});
    return true;
}

std::expected<ServerBatchOutcome, AppendRefusal> ProjectLogs::appendServerBatch(const ServerBatch& batch) {
    auto state = project(batch.projectID);
    if (!state) return std::unexpected(AppendRefusal{404, std::nullopt, "Project not found.", {}});
    PendingBatch mine{&batch, std::nullopt};
    {
        std::lock_guard queued(state->queueMutex);
        state->queue.push_back(&mine);
    }
    std::unique_lock lock(state->mutex);
    // A batch taken by a write whose commit is in flight is answered once it ends.
    state->commitEnded.wait(lock, [&] { return !state->committing; });
    std::vector<PendingBatch*> taken = {&mine};
    {
        std::lock_guard queued(state->queueMutex);
        // Decided by the one that held the project before.
        if (mine.answer) return std::move(*mine.answer);
        for (auto* pending : state->queue) {
            if (pending != &mine) taken.push_back(pending);
        }
        state->queue.clear();
    }
    auto deferred = decideServerBatches(*state, lock, taken);
    {
        std::lock_guard queued(state->queueMutex);
        state->queue.insert(state->queue.begin(), deferred.begin(), deferred.end());
    }
    return std::move(*mine.answer);
}

std::vector<ProjectLogs::PendingBatch*> ProjectLogs::decideServerBatches(Project& state,
                                                                         std::unique_lock<std::mutex>& lock,
                                                                         const std::vector<PendingBatch*>& taken) {
    struct Accepted {
        PendingBatch* pending;
        std::vector<WorkspaceEvent> events;
        std::vector<std::string> texts;
    };
    std::vector<Accepted> accepted;
    std::vector<PendingBatch*> deferred;
    std::unordered_set<WorkItemID> tasks;
    std::unordered_set<std::string> commands;
    TaskResponsibilityState responsibility = state.responsibility;
    std::int64_t next = state.latestSequence + 1;
    const std::string contract =
        producerContractOf(state.boardMode == ProjectBoardMode::collective ? "collective" : "personal");
    const ProjectState view{state.boardMode, state.snapshot, state.responsibility, state.latestSequence};
    // Answers recorded so far; a decision with no events keeps the committed sequence.
    const auto settle = [&](PendingBatch* pending, std::expected<ServerBatchOutcome, AppendRefusal> answer) {
        std::lock_guard queued(state.queueMutex);
        pending->answer = std::move(answer);
    };
    for (auto* pending : taken) {
        const ServerBatch& batch = *pending->batch;
        if ((batch.taskID && tasks.contains(*batch.taskID)) || commands.contains(batch.commandID)) {
            deferred.push_back(pending);
            continue;
        }
        // Applied already: the answer a lost first answer would have been, and nothing more.
        if (auto recorded = state.mayHaveRecorded(batch.commandID)
                                ? database_.commandDigest(batch.projectID, batch.commandID)
                                : std::nullopt) {
            if (*recorded == batch.digest) {
                settle(pending, ServerBatchOutcome{AppendOutcome{{}, state.latestSequence}, true});
            } else {
                settle(pending, std::unexpected(AppendRefusal{
                                    409, "COMMAND_ID_CONFLICT",
                                    "This change reused the identity of another change. It has not been saved.", {}}));
            }
            continue;
        }
        auto events = batch.build(view, WorkspaceCommandID(batch.commandID), batch.now);
        if (!events) {
            settle(pending, std::unexpected(std::move(events).error()));
            continue;
        }
        if (events->empty()) {
            settle(pending, ServerBatchOutcome{AppendOutcome{{}, state.latestSequence}, false});
            continue;
        }
        // Every client runs these checks on what it receives and refuses the whole project's
        // history when they fail, so a batch they refuse is never served.
        if (auto checked = AgentTaskReplay::validate(*events, state.snapshot); !checked) {
            settle(pending,
                   std::unexpected(AppendRefusal{409, "AGENT_RULE_REFUSED", agentRuleSentence(checked.error()), {}}));
            continue;
        }
        const auto envelopes = envelopesOf(batch.workspaceID, batch.projectID, next, batch.actorUserID, contract,
                                           *events, batch.actorAgentID);
        auto folded = claimChecked(state.boardMode, responsibility, envelopes);
        if (!folded) {
            settle(pending, std::unexpected(std::move(folded).error()));
            continue;
        }
        responsibility = std::move(*folded);
        next += static_cast<std::int64_t>(events->size());
        if (batch.taskID) tasks.insert(*batch.taskID);
        commands.insert(batch.commandID);
        accepted.push_back(Accepted{pending, std::move(*events), textsOf(envelopes)});
    }
    if (accepted.empty()) return deferred;

    // One write for the group, stored or left out whole, so the log never has a gap; the
    // project is held until it is committed.
    WorkspaceDatabase::EventWrite write{accepted.front().pending->batch->projectID, state.latestSequence + 1, {}, 0,
                                        std::nullopt};
    for (const auto& one : accepted) {
        const ServerBatch& batch = *one.pending->batch;
        write.envelopes.insert(write.envelopes.end(), one.texts.begin(), one.texts.end());
        write.now = std::max(write.now, static_cast<std::int64_t>(batch.now.unixSeconds()));
        WorkspaceDatabase::RecordedCommand command{batch.commandID, batch.digest};
        if (!write.command) {
            write.command = std::move(command);
        } else {
            write.batchedCommands.push_back(std::move(command));
        }
    }
    if (write.command) state.recorded(write.command->commandID);
    for (const auto& command : write.batchedCommands) state.recorded(command.commandID);
    CommitInFlight inFlight(state, lock);
    if (!committer_.commit(write)) {
        for (const auto& one : accepted) {
            settle(one.pending, std::unexpected(AppendRefusal{500, std::nullopt, "The change could not be saved.", {}}));
        }
        return deferred;
    }
    inFlight.stored();
    for (auto& one : accepted) {
        for (const auto& event : one.events) WorkspaceReducer::reduce(state.snapshot, event);
        state.latestSequence += static_cast<std::int64_t>(one.events.size());
        settle(one.pending, ServerBatchOutcome{AppendOutcome{std::move(one.texts), state.latestSequence}, false});
    }
    state.responsibility = std::move(responsibility);
    return deferred;
}

}  // namespace dovede::devserver
