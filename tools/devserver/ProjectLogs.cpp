#include "devserver/ProjectLogs.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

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
#include "core/models/commands/CommandAuthorship.hpp"
#include "core/projections/teams/MemberOwnerPeople.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/support/identity/Sha256.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/text/ShownName.hpp"
#include "devserver/agents/AgentRuleSentence.hpp"
#include "devserver/CollectiveBoardRules.hpp"
#include "devserver/bodies/KeyedTextHash.hpp"
#include "devserver/WorkspaceDatabase.hpp"

namespace dovede::devserver {

// An append waiting in its project's line, with its answer.
struct ProjectLogs::PendingAppend : LineWaiter {
    PendingAppend(AppendRequest request, std::string turnKey)
        : LineWaiter(Kind::append), request(std::move(request)), turnKey(std::move(turnKey)) {}
    AppendRequest request;
    // Its place among the appends (`AppendTurns`): its member's, whatever its command id.
    std::string turnKey;
    std::optional<std::expected<AppendOutcome, AppendRefusal>> answer;
};

// A server batch waiting in its project's line, with its answer.
struct ProjectLogs::PendingBatch : LineWaiter {
    explicit PendingBatch(ServerBatch batch) : LineWaiter(Kind::serverBatch), batch(std::move(batch)) {}
    ServerBatch batch;
    std::optional<std::expected<ServerBatchOutcome, AppendRefusal>> answer;
};

// A write decided under the project's turn, before its commit.
struct ProjectLogs::DecidedWrite {
    std::vector<WorkspaceEvent> events;
    std::vector<SharedWorkspaceEventEnvelope> envelopes;
    WorkspaceDatabase::EventWrite write;
};

struct ProjectLogs::Project {
    std::mutex mutex;
    // The turn to write the project and the requests waiting for it.
    WriteLine line;
    // A write of the project is being committed, with `mutex` released meanwhile: the
    // state stays as stored until the commit ends.
    bool committing = false;
    // The places of the appends based on the stored sequence.
    AppendTurns turns{std::chrono::microseconds(0)};
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
    // The hashes of the command ids recorded in the project's log, so that only a command id
    // that may have been recorded costs a look into the database for its digest. Noted under
    // the project's turn before each write's commit.
    // The ids are the clients' text: hashed under a key they cannot know, so none can make
    // its ids share a hash with another's (each a look into the database) or a bucket.
    std::unordered_set<std::size_t> recordedCommands;
    void recorded(const std::string& commandID) { recordedCommands.insert(KeyedTextHash{}(commandID)); }
    bool mayHaveRecorded(const std::string& commandID) const {
        return recordedCommands.contains(KeyedTextHash{}(commandID));
    }
    WorkspaceSnapshot snapshot;
    TaskResponsibilityState responsibility;
    std::int64_t latestSequence = 0;
};

// A project whose turn a membership change holds; hands the turn on when it ends.
struct ProjectLogs::HeldProject {
    HeldProject(std::string projectID, std::shared_ptr<Project> state)
        : projectID(std::move(projectID)), state(std::move(state)) {}
    HeldProject(HeldProject&&) noexcept = default;
    HeldProject& operator=(HeldProject&&) = delete;
    ~HeldProject();
    std::string projectID;
    std::shared_ptr<Project> state;
};

// The server batches accepted into one write under a project's turn.
struct ProjectLogs::ServerBatchGroup {
    DecidedWrite decided;
    // Each batch accepted, with the index of its first event in the write.
    std::vector<std::pair<std::shared_ptr<PendingBatch>, std::size_t>> accepted;
    std::unordered_set<WorkItemID> tasks;
    std::unordered_set<std::string, KeyedTextHash> commands;
    // The claim state after the batches accepted so far.
    TaskResponsibilityState responsibility;

    // Whether the batch names a task or a command already in the group.
    bool names(const ServerBatch& batch) const {
        return (batch.taskID && tasks.contains(*batch.taskID)) || commands.contains(batch.commandID);
    }
    void add(const ServerBatch& batch, std::vector<WorkspaceEvent> events,
             std::vector<SharedWorkspaceEventEnvelope> envelopes, TaskResponsibilityState after);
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
    const AppendRequest& request, const AppendAccess& access, const WorkspaceSnapshot& snapshot,
    const TaskResponsibilityState& responsibility, UUIDWorkspaceIDGenerator& ids) {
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
        if (claimant && inRoster(access.roster, *claimant)) {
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
    if (claimant != actor && !access.actorOwnsWorkspace) {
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

AppendRefusal projectNotFound() { return AppendRefusal{404, std::nullopt, "Project not found.", {}}; }

AppendRefusal staleRefusal(std::int64_t latest) {
    return AppendRefusal{409, "STALE_SEQUENCE",
                         "This shared project has newer changes. Latest sequence: " + std::to_string(latest) + ".",
                         latest};
}

AppendRefusal commandIDConflict() {
    return AppendRefusal{409, "COMMAND_ID_CONFLICT",
                         "This change reused the identity of another change. It has not been saved.", {}};
}

AppendRefusal decisionOvertaken(OvertakingChange change) {
    AppendRefusal refusal{409, "DECISION_OVERTAKEN",
                          "This decision was made on a state of its subject that this project no longer shows. "
                          "It has not been saved.",
                          {}};
    refusal.change = std::move(change);
    return refusal;
}

std::string commandDigest(const WorkspaceCommand& command) {
    return sha256::hexDigest(json::Codec<WorkspaceCommand>::encode(command).dump());
}

AppendRefusal notSaved() { return AppendRefusal{500, std::nullopt, "The change could not be saved.", {}}; }

AppendRefusal lookAlikeOwnerRefusal() {
    return AppendRefusal{422, "CONFUSABLE_NAME",
                         "This person's name looks the same as the name of a member of this project: a blocker or "
                         "an assumption can be handed to the member herself, not to this person.",
                         {}};
}

AppendRefusal refusedNameHolderRefusal() {
    return AppendRefusal{422, "INVALID_NAME",
                         "This person's name is one no name may be now (a word mixing letters of different scripts, "
                         "or a symbol or letter that names are not written with), as only a look-alike of another name "
                         "needs: rename the person before handing them a blocker or an assumption.",
                         {}};
}

AppendRefusal memberNamedAsTextRefusal(const MemberOwnerPeople::MemberNamedAsText& named) {
    if (named.lookAlike) {
        return AppendRefusal{422, "MEMBER_NAMED_AS_TEXT",
                             "This name looks the same as \u201C" + TeamMemberDisplayNames::displayName(named.member) +
                                 "\u201D, a member of this project: a blocker that waits on a member is handed to that "
                                 "member, not written as text. Choose the member from the names offered, or write "
                                 "another name.",
                             {}};
    }
    return AppendRefusal{422, "MEMBER_NAMED_AS_TEXT",
                         "This name is a member's of this project: a blocker that waits on a member is handed to "
                         "that member, not written as text. Choose the member from the names offered.",
                         {}};
}

AppendRefusal writtenNameRefusal(std::string_view fault) {
    return AppendRefusal{422, "INVALID_NAME", std::string(fault), {}};
}

AppendRefusal projectBusy() { return ProjectLogs::busyRefusal(); }

std::string producerContractOfMode(ProjectBoardMode mode) {
    return mode == ProjectBoardMode::collective ? "dovede.lifecycle.v3" : "dovede.lifecycle.v2";
}

// The members' persons the project lacks that go first in the command's batch, as the
// server names them: the writer's own, for a command that keeps who wrote it, and each
// member a blocker is handed to or an assumption raised for. Each one once.
std::vector<Person> memberPeopleToAdd(const AppendRequest& request, const WorkspaceCommand& command,
                                      const WorkspaceSnapshot& snapshot) {
    std::vector<Person> people;
    if (request.author && !snapshot.people.contains(request.author->personID)) {
        people.push_back(MemberOwnerPeople::memberPerson(*request.author));
    }
    if (request.namedMembers.empty()) return people;
    for (auto& named : MemberOwnerPeople::missingMemberPeople(command, request.namedMembers, snapshot.people)) {
        const bool added = std::ranges::any_of(people, [&](const Person& person) { return person.id == named.id; });
        if (!added) people.push_back(std::move(named));
    }
    return people;
}

// Holds persons on the board for as long as it lives, so that a command naming them is
// judged as it will be recorded, without a copy of the board; the board is as before
// afterwards, whatever the judgement.
class PeopleOnBoard {
public:
    PeopleOnBoard(WorkspaceSnapshot& snapshot, const std::vector<Person>& people) : snapshot_(snapshot) {
        for (const auto& person : people) {
            if (snapshot_.people.emplace(person.id, person).second) added_.push_back(person.id);
        }
    }
    PeopleOnBoard(const PeopleOnBoard&) = delete;
    PeopleOnBoard& operator=(const PeopleOnBoard&) = delete;
    ~PeopleOnBoard() {
        for (const auto& id : added_) snapshot_.people.erase(id);
    }

private:
    WorkspaceSnapshot& snapshot_;
    std::vector<PersonID> added_;
};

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

ProjectLogs::ProjectLogs(WorkspaceDatabase& database, EventGroupCommitter::Committing commit,
                         std::chrono::microseconds turnHold, std::chrono::milliseconds turnWait, TurnHooks hooks)
    : database_(database),
      turnHold_(turnHold),
      turnWait_(turnWait),
      hooks_(std::move(hooks)),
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

void ProjectLogs::ServerBatchGroup::add(const ServerBatch& batch, std::vector<WorkspaceEvent> events,
                                        std::vector<SharedWorkspaceEventEnvelope> envelopes,
                                        TaskResponsibilityState after) {
    auto texts = textsOf(envelopes);
    decided.write.envelopes.insert(decided.write.envelopes.end(), std::make_move_iterator(texts.begin()),
                                   std::make_move_iterator(texts.end()));
    decided.events.insert(decided.events.end(), std::make_move_iterator(events.begin()),
                          std::make_move_iterator(events.end()));
    decided.envelopes.insert(decided.envelopes.end(), std::make_move_iterator(envelopes.begin()),
                             std::make_move_iterator(envelopes.end()));
    decided.write.now = std::max(decided.write.now, static_cast<std::int64_t>(batch.now.unixSeconds()));
    WorkspaceDatabase::RecordedCommand command{batch.commandID, batch.digest};
    if (!decided.write.command) {
        decided.write.command = std::move(command);
    } else {
        decided.write.batchedCommands.push_back(std::move(command));
    }
    if (batch.taskID) tasks.insert(*batch.taskID);
    commands.insert(batch.commandID);
    responsibility = std::move(after);
}

AppendRefusal ProjectLogs::busyRefusal() {
    return AppendRefusal{503, "server_busy", "This shared project is busy with other changes. Try again shortly.",
                         std::nullopt, busyRetryAfterSeconds};
}

std::chrono::steady_clock::time_point ProjectLogs::deadline() const {
    return std::chrono::steady_clock::now() + turnWait_;
}

std::expected<AppendOutcome, AppendRefusal> ProjectLogs::append(AppendRequest request) {
    auto state = project(request.projectID);
    if (!state) return std::unexpected(projectNotFound());
    std::unique_lock lock(state->mutex);
    if (auto refused = refusalOnArrival(*state, request.actorUserID, request.baseSequence)) {
        return std::unexpected(std::move(*refused));
    }
    const auto pending = joinAppendLine(*state, std::move(request));
    if (!state->line.await(lock, *pending)) return std::unexpected(leaveAppendLine(*state, *pending));
    if (!pending->answered) leadAppends(*state, lock, *pending);
    return std::move(*pending->answer);
}

std::optional<AppendRefusal> ProjectLogs::refusedOnArrival(const std::string& projectID,
                                                           const std::string& actorUserID, std::int64_t baseSequence) {
    auto state = project(projectID);
    if (!state) return std::nullopt;
    std::lock_guard lock(state->mutex);
    return refusalOnArrival(*state, actorUserID, baseSequence);
}

std::optional<std::int64_t> ProjectLogs::alreadyTaken(const std::string& projectID, const WorkspaceCommand& command) {
    auto state = project(projectID);
    if (!state) return std::nullopt;
    const std::string commandID = command.id().rawValue;
    std::lock_guard lock(state->mutex);
    if (!state->mayHaveRecorded(commandID)) return std::nullopt;
    const auto recorded = database_.commandDigest(projectID, commandID);
    if (!recorded || *recorded != commandDigest(command)) return std::nullopt;
    return state->latestSequence;
}

std::optional<AppendRefusal> ProjectLogs::refusalOnArrival(Project& state, const std::string& actorUserID,
                                                           std::int64_t baseSequence) {
    // A base behind the stored log, or past it, cannot succeed: refused at once, even while
    // a write of the project is being committed, with no place in the line. A base equal
    // to it waits for that commit: the write makes it stale, unless the commit fails;
    // answered before, a refusal or a replay would name a sequence the disk may never hold.
    if (baseSequence == state.latestSequence) return std::nullopt;
    // Its member is not catching up: a place it left due holds nobody back for it, and the
    // holder of the turn, which may be waiting for it, looks again.
    if (state.turns.refusedOnArrival(actorUserID)) state.line.wakeHolder();
    return staleRefusal(state.latestSequence);
}

std::shared_ptr<ProjectLogs::PendingAppend> ProjectLogs::joinAppendLine(Project& state, AppendRequest request) {
    std::string turnKey = request.actorUserID;
    auto pending = std::make_shared<PendingAppend>(std::move(request), std::move(turnKey));
    pending->deadline = deadline();
    state.turns.waiting(pending->turnKey, state.latestSequence, std::chrono::steady_clock::now());
    state.line.join(pending);
    return pending;
}

AppendRefusal ProjectLogs::leaveAppendLine(Project& state, PendingAppend& pending) {
    // Taken into the write in flight, it is answered by the turn's holder in its slot.
    if (!pending.taken) state.turns.answered(pending.turnKey, true);
    return projectBusy();
}

void ProjectLogs::leadAppends(Project& state, std::unique_lock<std::mutex>& lock, PendingAppend& own) {
    const HeldTurn held(state.line, lock);
    while (!own.answered) {
        awaitReturningAppends(state, lock, own.deadline);
        takeAppendTurn(state, lock);
    }
}

void ProjectLogs::awaitReturningAppends(Project& state, std::unique_lock<std::mutex>& lock,
                                        std::chrono::steady_clock::time_point deadline) {
    while (true) {
        const auto order = appendsInTurnOrder(state);
        if (order.empty()) return;
        const auto now = std::chrono::steady_clock::now();
        const auto until = state.turns.wait(order.front()->turnKey, state.latestSequence, now);
        if (!until || now >= deadline) return;
        state.line.awaitChange(lock, std::min(*until, deadline));
    }
}

std::vector<std::shared_ptr<ProjectLogs::PendingAppend>> ProjectLogs::appendsInTurnOrder(Project& state) const {
    std::vector<std::shared_ptr<PendingAppend>> order;
    for (const auto& waiting : state.line.waiting(LineWaiter::Kind::append)) {
        order.push_back(std::static_pointer_cast<PendingAppend>(waiting));
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& lhs, const auto& rhs) {
        return state.turns.ticketOf(lhs->turnKey) < state.turns.ticketOf(rhs->turnKey);
    });
    return order;
}

void ProjectLogs::takeAppendTurn(Project& state, std::unique_lock<std::mutex>& lock) {
    for (const auto& pending : appendsInTurnOrder(state)) {
        auto decided = decideAppendSafely(state, pending->request);
        if (!decided) {
            answerAppend(state, *pending, std::unexpected(std::move(decided).error()));
        } else if (!*decided) {
            answerAppend(state, *pending, AppendOutcome{{}, state.latestSequence});
        } else {
            writeAppend(state, lock, pending, **decided);
            return;
        }
    }
}

std::expected<std::optional<ProjectLogs::DecidedWrite>, AppendRefusal> ProjectLogs::decideAppendSafely(
    Project& state, const AppendRequest& request) {
    // The holder decides for others: one whose decision throws is answered alone, and the
    // turn goes on.
    try {
        return decideAppend(state, request);
    } catch (const std::exception&) {
        return std::unexpected(notSaved());
    }
}

std::expected<std::optional<ProjectLogs::DecidedWrite>, AppendRefusal> ProjectLogs::decideAppend(
    Project& state, const AppendRequest& request) {
    const auto access = request.currentAccess
                            ? request.currentAccess()
                            : std::expected<AppendAccess, AppendRefusal>(AppendAccess{request.actorOwnsWorkspace, request.roster});
    if (!access) return std::unexpected(access.error());
    // A command id names one command for good: sent again with the same command it is a
    // replay (answered, nothing recorded); with another command it is refused, so the
    // second edit is never acknowledged and dropped.
    const std::string commandID = request.command.id().rawValue;
    const std::string digest = commandDigest(request.command);
    if (auto recorded = state.mayHaveRecorded(commandID) ? database_.commandDigest(request.projectID, commandID)
                                                         : std::nullopt) {
        if (*recorded == digest) return std::nullopt;
        return std::unexpected(commandIDConflict());
    }
    // A decision is taken only on what its maker saw; the one judgement the client makes
    // too (`StaleDecisionCheck`), here on the project as stored.
    if (request.basis) {
        if (auto change = StaleDecisionCheck::changeSince(*request.basis, state.snapshot)) {
            return std::unexpected(decisionOvertaken(std::move(*change)));
        }
    }
    const std::string contract = producerContractOfMode(state.boardMode);
    if (request.producerContract.value_or("dovede.lifecycle.v2") != contract) {
        return std::unexpected(invalid("This project takes commands produced under " + contract + "."));
    }
    auto events = commandEvents(state, request, *access);
    if (!events) return std::unexpected(std::move(events).error());
    if (events->empty()) return std::nullopt;
    return decidedWrite(state, request, contract, std::move(*events), WorkspaceDatabase::RecordedCommand{commandID, digest});
}

std::expected<std::vector<WorkspaceEvent>, AppendRefusal> ProjectLogs::commandEvents(Project& state,
                                                                                     const AppendRequest& request,
                                                                                     const AppendAccess& access) {
    UUIDWorkspaceIDGenerator ids;
    const bool collective = state.boardMode == ProjectBoardMode::collective;
    if (collective) {
        if (auto claimed = claimEvents(request, access, state.snapshot, state.responsibility, ids)) return std::move(*claimed);
    }
    const bool repeated = WorkspaceReducer::historyContainsCommand(state.snapshot, request.command.id());
    // A member writes as herself: what she wrote is hers, whoever the command named. Only
    // such a command is copied; any other is judged as sent.
    std::optional<WorkspaceCommand> authored;
    if (request.author) authored = CommandAuthorship::writtenBy(request.command, request.author->personID);
    const WorkspaceCommand& command = authored ? *authored : request.command;
    const auto memberPeople = repeated ? std::vector<Person>{} : memberPeopleToAdd(request, command, state.snapshot);
    // The command is judged on the board holding their persons, which leave it afterwards.
    const PeopleOnBoard judgedWith(state.snapshot, memberPeople);
    if (!repeated && MemberOwnerPeople::handsToLookAlike(command, request.members, state.snapshot.people)) {
        return std::unexpected(lookAlikeOwnerRefusal());
    }
    if (!repeated && MemberOwnerPeople::handsToRefusedName(command, request.members, state.snapshot.people)) {
        return std::unexpected(refusedNameHolderRefusal());
    }
    if (!repeated) {
        if (const auto named = MemberOwnerPeople::memberNamedAsText(command, request.members)) {
            return std::unexpected(memberNamedAsTextRefusal(*named));
        }
        // A who written as text names someone as a name does: it holds what names are made of.
        if (const auto who = MemberOwnerPeople::textWho(command)) {
            if (const auto fault = ShownName::writtenNameFault(*who)) return std::unexpected(writtenNameRefusal(*fault));
        }
    }
    // A repeated command is answered by the reducer as already applied, whatever the board
    // looks like now.
    if (collective && !repeated) {
        if (auto refused = CollectiveBoardRules::refusal(command, state.snapshot, state.responsibility,
                                                         access.roster, *UUID::parse(request.projectID),
                                                         *UUID::parse(request.actorUserID))) {
            return std::unexpected(std::move(*refused));
        }
    }
    if (auto remote = remoteAttachmentEvents(request, state.snapshot, database_, ids)) return std::move(*remote);
    const auto context = WorkspaceReducer::mintedContext(command, state.snapshot, request.now, ids);
    auto validated = WorkspaceReducer::validateBase(command, state.snapshot, context);
    if (!validated) return std::unexpected(invalid(validated.error().errorDescription()));
    if (memberPeople.empty() || validated->empty()) return std::move(*validated);
    std::vector<WorkspaceEvent> batch;
    batch.reserve(memberPeople.size() + validated->size());
    for (const auto& person : memberPeople) {
        batch.emplace_back(WorkspaceEvent::PersonUpserted{ids.eventID(), command.id(), request.now, person});
    }
    std::ranges::move(*validated, std::back_inserter(batch));
    return batch;
}

std::expected<ProjectLogs::DecidedWrite, AppendRefusal> ProjectLogs::decidedWrite(
    const Project& state, const AppendRequest& request, const std::string& contract, std::vector<WorkspaceEvent> events,
    WorkspaceDatabase::RecordedCommand command) const {
    const std::int64_t first = state.latestSequence + 1;
    DecidedWrite decided;
    decided.envelopes = envelopesOf(request.workspaceID, request.projectID, first, request.actorUserID, contract, events,
                                    std::nullopt);
    // Checked against the records of the tasks the envelopes name, not a copy of the
    // project's whole claim state.
    if (auto checked = TaskResponsibilityFold::check(state.boardMode, decided.envelopes, state.responsibility); !checked) {
        return std::unexpected(claimRefusal(checked.error()));
    }
    decided.write = WorkspaceDatabase::EventWrite{request.projectID, first, textsOf(decided.envelopes),
                                                  static_cast<std::int64_t>(request.now.unixSeconds()), std::move(command)};
    decided.write.removedAttachmentIDs = attachmentsTakenOff(state.snapshot, events);
    decided.events = std::move(events);
    return decided;
}

void ProjectLogs::writeAppend(Project& state, std::unique_lock<std::mutex>& lock,
                              const std::shared_ptr<PendingAppend>& writer, DecidedWrite& decided) {
    state.line.take(*writer);
    const auto stored = store(state, lock, writer->request.projectID, decided);
    if (stored != EventGroupCommitter::Outcome::stored) {
        // The others in the line stay for the next turn: nothing was stored.
        answerAppend(state, *writer, std::unexpected(stored == EventGroupCommitter::Outcome::notStarted ? projectBusy() : notSaved()));
        return;
    }
    answerAppend(state, *writer, AppendOutcome{std::move(decided.write.envelopes), state.latestSequence});
    answerLineStale(state);
}

void ProjectLogs::answerAppend(Project& state, PendingAppend& pending, AppendAnswer answer, bool stale) {
    if (stale) {
        state.turns.refused(pending.turnKey, state.latestSequence, true, std::chrono::steady_clock::now());
    } else {
        state.turns.answered(pending.turnKey, true);
    }
    pending.answer = std::move(answer);
    state.line.answer(pending);
}

void ProjectLogs::answerLineStale(Project& state) {
    for (const auto& pending : appendsInTurnOrder(state)) {
        if (pending->request.baseSequence == state.latestSequence) continue;
        answerAppend(state, *pending, std::unexpected(staleRefusal(state.latestSequence)), true);
    }
}

EventGroupCommitter::Outcome ProjectLogs::store(Project& state, std::unique_lock<std::mutex>& lock,
                                                const std::string& projectID, DecidedWrite& decided) {
    // Noted before the commit, which may store it even when it reports a failure: a command
    // id noted and not stored costs only a look into the database.
    if (decided.write.command) state.recorded(decided.write.command->commandID);
    for (const auto& command : decided.write.batchedCommands) state.recorded(command.commandID);
    // The lock is let go for the commit, so that readers and refusals do not wait for the
    // disk; the turn keeps every other write out meanwhile.
    struct Relocked {
        Project& state;
        std::unique_lock<std::mutex>& lock;
        ~Relocked() {
            if (!lock.owns_lock()) lock.lock();
            state.committing = false;
        }
    };
    auto outcome = EventGroupCommitter::Outcome::failed;
    {
        state.committing = true;
        const Relocked relocked{state, lock};
        lock.unlock();
        outcome = committer_.commit(decided.write, deadline());
        if (hooks_.whileTurnHeld) hooks_.whileTurnHeld(projectID);
    }
    if (outcome != EventGroupCommitter::Outcome::stored) return outcome;
    for (const auto& event : decided.events) WorkspaceReducer::reduce(state.snapshot, event);
    // The check before passed against this very state, so the fold cannot stop part way.
    TaskResponsibilityFold::foldInPlace(state.boardMode, decided.envelopes, state.responsibility);
    state.latestSequence = decided.write.firstSequence + static_cast<std::int64_t>(decided.events.size()) - 1;
    state.turns.stored(state.latestSequence, std::chrono::steady_clock::now());
    return outcome;
}

namespace {

// Who leaves which project, by project id: their turns are taken in that order, so two
// membership changes never wait for each other's projects crosswise.
struct Leaving {
    std::string workspaceID;
    std::set<std::string> userIDs;
};

std::map<std::string, Leaving> leavingByProject(const std::vector<Departure>& departures) {
    std::map<std::string, Leaving> byProject;
    for (const auto& departure : departures) {
        for (const auto& projectID : departure.projectIDs) {
            auto& leaving = byProject[projectID];
            leaving.workspaceID = departure.workspaceID;
            leaving.userIDs.insert(departure.userID);
        }
    }
    return byProject;
}

// The claims the leaving accounts hold on a collective project, released: one batch per
// account, as the claim state stands.
struct Releases {
    std::vector<WorkspaceEvent> events;
    std::vector<SharedWorkspaceEventEnvelope> envelopes;
    WorkspaceDatabase::EventWrite write;
};

Releases releasesOf(const std::string& projectID, const Leaving& leaving, ProjectBoardMode boardMode,
                    const TaskResponsibilityState& responsibility, std::int64_t latestSequence, Instant now) {
    Releases releases;
    if (boardMode != ProjectBoardMode::collective) return releases;
    UUIDWorkspaceIDGenerator ids;
    const auto owners = responsibility.owners();
    std::int64_t next = latestSequence + 1;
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
        auto envelopes = envelopesOf(leaving.workspaceID, projectID, next, userID, producerContractOf("collective"),
                                     events, std::nullopt);
        next += static_cast<std::int64_t>(events.size());
        releases.events.insert(releases.events.end(), events.begin(), events.end());
        releases.envelopes.insert(releases.envelopes.end(), envelopes.begin(), envelopes.end());
    }
    // Released as the claim state stands under the turn, so the check cannot fail; a
    // release that did would be one no client could fold, better never written.
    if (!releases.events.empty() &&
        !TaskResponsibilityFold::check(ProjectBoardMode::collective, releases.envelopes, responsibility)) {
        releases.events.clear();
        releases.envelopes.clear();
    }
    releases.write = WorkspaceDatabase::EventWrite{projectID, latestSequence + 1, textsOf(releases.envelopes),
                                                   static_cast<std::int64_t>(now.unixSeconds()), std::nullopt};
    return releases;
}

}  // namespace

ProjectLogs::HeldProject::~HeldProject() {
    if (!state) return;
    std::lock_guard lock(state->mutex);
    state->line.handOn();
}

std::optional<std::vector<ProjectLogs::HeldProject>> ProjectLogs::holdTurns(const std::vector<std::string>& projectIDs) {
    std::vector<HeldProject> held;
    held.reserve(projectIDs.size());
    for (const auto& projectID : projectIDs) {
        auto state = project(projectID);
        if (!state) continue;
        auto turn = std::make_shared<LineWaiter>(LineWaiter::Kind::membershipChange);
        turn->deadline = deadline();
        std::unique_lock lock(state->mutex);
        state->line.join(turn);
        // Those already held are handed on as `held` ends.
        if (!state->line.await(lock, *turn)) return std::nullopt;
        state->line.take(*turn);
        lock.unlock();
        held.push_back(HeldProject{projectID, std::move(state)});
    }
    return held;
}

MembershipChange ProjectLogs::endMemberships(const std::vector<Departure>& departures, Instant now,
                                             const std::function<bool(WorkspaceDatabase::EventWrites)>& change) {
    const auto byProject = leavingByProject(departures);
    std::vector<std::string> projectIDs;
    for (const auto& [projectID, leaving] : byProject) projectIDs.push_back(projectID);
    // Held even where the account holds nothing, so that no take of hers lands before she
    // is gone: a take decided after the change reads her membership as it is then.
    auto held = holdTurns(projectIDs);
    if (!held) return MembershipChange::busy;
    std::vector<Releases> releases;
    releases.reserve(held->size());
    for (const auto& one : *held) {
        std::lock_guard lock(one.state->mutex);
        releases.push_back(releasesOf(one.projectID, byProject.at(one.projectID), one.state->boardMode,
                                      one.state->responsibility, one.state->latestSequence, now));
    }
    std::vector<const WorkspaceDatabase::EventWrite*> writes;
    for (const auto& one : releases) {
        if (!one.events.empty()) writes.push_back(&one.write);
    }
    if (hooks_.whileTurnHeld) {
        for (const auto& one : *held) hooks_.whileTurnHeld(one.projectID);
    }
    // The change is stored with no project's lock held: readers and refusals go on, and the
    // turns keep every write out.
    if (!change(writes)) return MembershipChange::failed;
    for (std::size_t index = 0; index < held->size(); ++index) {
        if (releases[index].events.empty()) continue;
        Project& state = *(*held)[index].state;
        std::lock_guard lock(state.mutex);
        for (const auto& event : releases[index].events) WorkspaceReducer::reduce(state.snapshot, event);
        TaskResponsibilityFold::foldInPlace(ProjectBoardMode::collective, releases[index].envelopes, state.responsibility);
        state.latestSequence += static_cast<std::int64_t>(releases[index].events.size());
        state.turns.stored(state.latestSequence, std::chrono::steady_clock::now());
        // Appends based on the sequence before the releases are stale by them.
        answerLineStale(state);
    }
    return MembershipChange::stored;
}

std::size_t ProjectLogs::serverBatchesWaiting(const std::string& projectID) {
    auto state = project(projectID);
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    return state->line.count(LineWaiter::Kind::serverBatch);
}

std::size_t ProjectLogs::appendsWaitingForTurn(const std::string& projectID) {
    auto state = project(projectID);
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    return state->committing ? 0 : state->line.count(LineWaiter::Kind::append);
}

std::size_t ProjectLogs::appendsWaitingForCommit(const std::string& projectID) {
    auto state = project(projectID);
    if (!state) return 0;
    std::lock_guard lock(state->mutex);
    return state->committing ? state->line.count(LineWaiter::Kind::append) : 0;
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
    if (!state) return std::unexpected(projectNotFound());
    auto pending = std::make_shared<PendingBatch>(batch);
    pending->deadline = deadline();
    std::unique_lock lock(state->mutex);
    state->line.join(pending);
    if (!state->line.await(lock, *pending)) return std::unexpected(projectBusy());
    if (!pending->answered) leadServerBatches(*state, lock, *pending);
    return std::move(*pending->answer);
}

void ProjectLogs::leadServerBatches(Project& state, std::unique_lock<std::mutex>& lock, PendingBatch& own) {
    const HeldTurn held(state.line, lock);
    while (!own.answered) {
        std::vector<std::shared_ptr<PendingBatch>> taken;
        for (const auto& waiting : state.line.waiting(LineWaiter::Kind::serverBatch)) {
            state.line.take(*waiting);
            taken.push_back(std::static_pointer_cast<PendingBatch>(waiting));
        }
        decideServerBatches(state, lock, taken);
    }
}

void ProjectLogs::decideServerBatches(Project& state, std::unique_lock<std::mutex>& lock,
                                      const std::vector<std::shared_ptr<PendingBatch>>& taken) {
    ServerBatchGroup group{{}, {}, {}, {}, state.responsibility};
    group.decided.write = WorkspaceDatabase::EventWrite{taken.front()->batch.projectID, state.latestSequence + 1, {}, 0,
                                                        std::nullopt};
    std::vector<std::shared_ptr<PendingBatch>> deferred;
    for (const auto& pending : taken) {
        if (group.names(pending->batch)) {
            deferred.push_back(pending);
            continue;
        }
        const std::size_t first = group.decided.events.size();
        if (auto answer = decideServerBatch(state, pending->batch, group)) {
            answerServerBatch(state, *pending, std::move(*answer));
        } else {
            group.accepted.emplace_back(pending, first);
        }
    }
    // Those naming a task or command of the group wait for the next, first in the line.
    for (auto later = deferred.rbegin(); later != deferred.rend(); ++later) state.line.putBack(*later);
    if (!group.accepted.empty()) commitServerBatches(state, lock, group);
}

std::optional<std::expected<ServerBatchOutcome, AppendRefusal>> ProjectLogs::decideServerBatch(
    Project& state, const ServerBatch& batch, ServerBatchGroup& group) {
    // Applied already: the answer a lost first answer would have been, and nothing more.
    if (auto recorded = state.mayHaveRecorded(batch.commandID) ? database_.commandDigest(batch.projectID, batch.commandID)
                                                               : std::nullopt) {
        if (*recorded == batch.digest) return ServerBatchOutcome{AppendOutcome{{}, state.latestSequence}, true};
        return std::unexpected(commandIDConflict());
    }
    const ProjectState view{state.boardMode, state.snapshot, state.responsibility, state.latestSequence};
    auto events = batch.build(view, WorkspaceCommandID(batch.commandID), batch.now);
    if (!events) return std::unexpected(std::move(events).error());
    if (events->empty()) return ServerBatchOutcome{AppendOutcome{{}, state.latestSequence}, false};
    // Every client runs these checks on what it receives and refuses the whole project's
    // history when they fail, so a batch they refuse is never served.
    if (auto checked = AgentTaskReplay::validate(*events, state.snapshot); !checked) {
        return std::unexpected(AppendRefusal{409, "AGENT_RULE_REFUSED", agentRuleSentence(checked.error()), {}});
    }
    const std::int64_t next = group.decided.write.firstSequence + static_cast<std::int64_t>(group.decided.events.size());
    auto envelopes = envelopesOf(batch.workspaceID, batch.projectID, next, batch.actorUserID,
                                 producerContractOfMode(state.boardMode), *events, batch.actorAgentID);
    auto folded = claimChecked(state.boardMode, group.responsibility, envelopes);
    if (!folded) return std::unexpected(std::move(folded).error());
    group.add(batch, std::move(*events), std::move(envelopes), std::move(*folded));
    return std::nullopt;
}

void ProjectLogs::commitServerBatches(Project& state, std::unique_lock<std::mutex>& lock, ServerBatchGroup& group) {
    // One write for the group, stored or left out whole, so the log never has a gap.
    const auto stored = store(state, lock, group.decided.write.projectID, group.decided);
    if (stored != EventGroupCommitter::Outcome::stored) {
        const auto refusal = stored == EventGroupCommitter::Outcome::notStarted ? projectBusy() : notSaved();
        for (const auto& [pending, first] : group.accepted) answerServerBatch(state, *pending, std::unexpected(refusal));
        return;
    }
    auto& texts = group.decided.write.envelopes;
    for (std::size_t index = 0; index < group.accepted.size(); ++index) {
        const auto& [pending, first] = group.accepted[index];
        const std::size_t end = index + 1 < group.accepted.size() ? group.accepted[index + 1].second : texts.size();
        std::vector<std::string> own(std::make_move_iterator(texts.begin() + static_cast<std::ptrdiff_t>(first)),
                                     std::make_move_iterator(texts.begin() + static_cast<std::ptrdiff_t>(end)));
        const std::int64_t latest = group.decided.write.firstSequence + static_cast<std::int64_t>(end) - 1;
        answerServerBatch(state, *pending, ServerBatchOutcome{AppendOutcome{std::move(own), latest}, false});
    }
    answerLineStale(state);
}

void ProjectLogs::answerServerBatch(Project& state, PendingBatch& pending,
                                    std::expected<ServerBatchOutcome, AppendRefusal> answer) {
    pending.answer = std::move(answer);
    state.line.answer(pending);
}

}  // namespace dovede::devserver
