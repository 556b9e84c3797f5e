#include "devserver/ProjectLogs.hpp"

#include <nlohmann/json.hpp>

#include "core/models/ProjectBoardMode.hpp"
#include "core/models/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/TaskResponsibilityState.hpp"
#include "core/models/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/models/WorkspaceCommandJson.hpp"
#include "core/support/Sha256.hpp"
#include "core/support/Uuid.hpp"
#include "devserver/CollectiveBoardRules.hpp"
#include "devserver/WorkspaceDatabase.hpp"

namespace dovede::devserver {

struct ProjectLogs::Project {
    std::mutex mutex;
    ProjectBoardMode boardMode = ProjectBoardMode::personal;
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
        if (claimant) return std::unexpected(AppendRefusal{409, "TASK_ALREADY_CLAIMED", "Someone else has claimed this task.", {}});
        return std::vector<WorkspaceEvent>{
            WorkspaceEvent::WorkItemClaimed{ids.eventID(), claim->commandID, request.now, itemID}};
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

std::optional<ProjectBoardMode> boardModeNamed(const std::string& name) {
    if (name == "personal") return ProjectBoardMode::personal;
    if (name == "collective") return ProjectBoardMode::collective;
    return std::nullopt;
}

}  // namespace

std::string producerContractOf(const std::string& boardMode) {
    return boardMode == "collective" ? "dovede.lifecycle.v3" : "dovede.lifecycle.v2";
}

std::vector<std::string> envelopeTexts(const std::string& workspaceID, const std::string& projectID,
                                       std::int64_t firstSequence, const std::string& actorUserID,
                                       const std::string& producerContract, const std::vector<WorkspaceEvent>& events) {
    const std::string batchID = UUID::random().lowercaseString();
    const auto count = static_cast<std::int64_t>(events.size());
    std::vector<std::string> texts;
    texts.reserve(events.size());
    for (std::int64_t index = 0; index < count; ++index) {
        const WorkspaceEvent& event = events[static_cast<std::size_t>(index)];
        SharedWorkspaceEventEnvelope envelope(envelopeSchemaVersion, firstSequence + index, event.id(),
                                              event.commandID(), *UUID::parse(workspaceID), *UUID::parse(projectID),
                                              UUID::parse(actorUserID), std::string(event.eventType()),
                                              event.occurredAt(), event, batchID, index, count, std::nullopt,
                                              producerContract);
        texts.push_back(json::Codec<SharedWorkspaceEventEnvelope>::encode(envelope).dump());
    }
    return texts;
}

ProjectLogs::ProjectLogs(WorkspaceDatabase& database, EventGroupCommitter::Committing commit)
    : database_(database),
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

std::optional<std::string> ProjectLogs::load(const std::string& projectID, const std::string& boardMode) {
    auto loaded = std::make_shared<Project>();
    loaded->boardMode = boardModeNamed(boardMode).value_or(ProjectBoardMode::personal);
    std::vector<WorkspaceEvent> events;
    std::vector<SharedWorkspaceEventEnvelope> envelopes;
    try {
        for (const auto& text : database_.events(projectID, 0)) {
            envelopes.push_back(json::Codec<SharedWorkspaceEventEnvelope>::decode(Json::parse(text)));
            events.push_back(envelopes.back().payload);
            loaded->latestSequence = envelopes.back().serverSequence;
        }
    } catch (const std::exception& error) {
        return "The stored log of project " + projectID + " does not read: " + error.what();
    }
    loaded->snapshot = WorkspaceReducer::replay(std::move(events));
    // A log the server wrote itself keeps the claim rules, so the fold cannot fail; one
    // that does is reported rather than served with a wrong claim state.
    auto folded = TaskResponsibilityFold::fold(loaded->boardMode, envelopes, TaskResponsibilityState::empty());
    if (!folded) return "The stored log of project " + projectID + " breaks the claim rules: " + folded.error().errorDescription();
    loaded->responsibility = std::move(*folded);
    std::lock_guard lock(mutex_);
    projects_[projectID] = std::move(loaded);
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
    std::lock_guard lock(state->mutex);
    if (request.baseSequence != state->latestSequence) {
        return std::unexpected(AppendRefusal{409, "STALE_SEQUENCE",
                                             "This shared project has newer changes. Latest sequence: " +
                                                 std::to_string(state->latestSequence) + ".",
                                             state->latestSequence});
    }
    // A command id names one command for good: sent again with the same command it is a
    // replay (answered, nothing recorded); with another command it is refused, so the
    // second edit is never acknowledged and dropped.
    const std::string commandID = request.command.id().rawValue;
    const std::string digest = sha256::hexDigest(json::Codec<WorkspaceCommand>::encode(request.command).dump());
    if (auto recorded = database_.commandDigest(request.projectID, commandID)) {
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
        // A repeated command is answered by the reducer as already applied, whatever the
        // board looks like now.
        if (state->boardMode == ProjectBoardMode::collective &&
            !WorkspaceReducer::historyContainsCommand(state->snapshot, request.command.id())) {
            if (auto refused = CollectiveBoardRules::refusal(request.command, state->snapshot, state->responsibility,
                                                             request.roster, *UUID::parse(request.projectID),
                                                             *UUID::parse(request.actorUserID))) {
                return std::unexpected(std::move(*refused));
            }
        }
        const auto context = WorkspaceReducer::mintedContext(request.command, state->snapshot, request.now, ids);
        auto validated = WorkspaceReducer::validateBase(request.command, state->snapshot, context);
        if (!validated) return std::unexpected(invalid(validated.error().errorDescription()));
        events = std::move(*validated);
    }
    if (events.empty()) return AppendOutcome{{}, state->latestSequence};

    const std::int64_t first = state->latestSequence + 1;
    std::vector<std::string> texts =
        envelopeTexts(request.workspaceID, request.projectID, first, request.actorUserID, contract, events);
    // The claim fold must accept the new envelopes as every client will fold them.
    TaskResponsibilityState responsibility = state->responsibility;
    for (const auto& text : texts) {
        auto next = TaskResponsibilityFold::transition(
            state->boardMode, std::move(responsibility),
            json::Codec<SharedWorkspaceEventEnvelope>::decode(Json::parse(text)));
        if (!next) return std::unexpected(claimRefusal(next.error()));
        responsibility = std::move(*next);
    }
    // Waits, still holding the project, for the commit that holds this write: a later
    // append to the project is checked against it only once it is stored.
    WorkspaceDatabase::EventWrite write{request.projectID, first, std::move(texts),
                                        static_cast<std::int64_t>(request.now.unixSeconds()),
                                        WorkspaceDatabase::RecordedCommand{commandID, digest}};
    if (!committer_.commit(write)) {
        return std::unexpected(AppendRefusal{500, std::nullopt, "The change could not be saved.", {}});
    }
    for (const auto& event : events) WorkspaceReducer::reduce(state->snapshot, event);
    state->responsibility = std::move(responsibility);
    state->latestSequence = first + static_cast<std::int64_t>(events.size()) - 1;
    return AppendOutcome{std::move(write.envelopes), state->latestSequence};
}

}  // namespace dovede::devserver
