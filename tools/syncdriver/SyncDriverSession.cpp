/*
 * Carries out the driver's commands on one store and one sync session, which share a main queue
 * and an executor. Commands other than attach and authorise are refused until an attach has
 * succeeded. Session work runs as a coroutine through inWindow, and the answer is then built from
 * its outcome and from what the store holds afterwards. The authorisation is kept between commands
 * and may be sent before or after attach. An empty result from inWindow means the work did not
 * finish, which is kept apart from work that finished and failed.
 */
#include "syncdriver/SyncDriverSession.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "core/stores/WorkspaceServices.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/models/sync/SyncSessionProjectionJson.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/sync/SyncSession.hpp"
#include "core/sync/ports/SyncSessionPorts.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/concurrency/TaskRunning.hpp"
#include "syncdriver/SyncDriverClearReport.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"

namespace dovede {

namespace {

using Members = nlohmann::ordered_json;

constexpr std::string_view noSyncClientMessage =
    "This driver has no shared sync client, so it cannot load or change a board.";
constexpr std::string_view unfinishedMessage =
    "The command is waiting on a timer and did not finish; send it again later.";

// Members keep the order they were added in. Bytes that are not UTF-8 are replaced, because the
// writer would otherwise throw on them.
std::string text(const Members& members) {
    return members.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string skipReasonName(SyncRefreshSkipReason reason) {
    switch (reason) {
        case SyncRefreshSkipReason::noClient: return "noClient";
        case SyncRefreshSkipReason::noToken: return "noToken";
        case SyncRefreshSkipReason::notShared: return "notShared";
        case SyncRefreshSkipReason::cancelled: return "cancelled";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so that a
    // compiler can warn when a new reason lacks a case.
    return "cancelled";
}

// The body inside a window of the authorisation when one was given; without one, the
// body runs as it is and finds no session.
template <typename T>
std::optional<T> inWindow(SyncSession& session, const std::optional<SyncSessionAuthorization>& authorization,
                          ManualMainQueue& queue, std::function<Task<T>(SyncSession&)> body) {
    if (authorization) return runToEnd(session.withAuthorization<T>(*authorization, std::move(body)), queue);
    // The body is a parameter of this function, so it and its captures outlive the run.
    return runToEnd(body(session), queue);
}

// The arguments are taken by value so that the coroutine frame owns them. The callers' lambdas
// only start this function and are not coroutines themselves, since a coroutine lambda would read
// its captures through a lambda object that may already be gone.
Task<SharedProjectBindOutcome> bound(SyncSession& session, UUID workspaceID, UUID serverProjectID, ProjectID localID) {
    co_return session.bindSharedProject(workspaceID, serverProjectID, localID);
}

Task<bool> focused(SyncSession& session, SharedWorkspaceProjectBinding binding) {
    session.focusSharedProject(binding);
    // Nothing is awaited here. The coroutine form is what lets the call run inside the
    // authorisation window like the others.
    co_return true;
}

// The true only says that the reload ran to its end, not that it succeeded; inWindow needs some
// value to tell finished from unfinished. Trouble has to be read from the store afterwards.
Task<bool> reloaded(SyncSession& session) {
    co_await session.reloadActiveSharedProject();
    co_return true;
}

SyncDriverReply unfinished() { return std::unexpected(std::string(unfinishedMessage)); }

// The focused board's tasks as the store holds them, in identifier order: what each is
// called, its status and lane, and who holds it (left out when nobody does).
Members boardTasks(const WorkspaceStore& store) {
    // The map sorts by the identifier's text, so the answer does not depend on the snapshot's own
    // order. The comparison is by character, not by number: "task-10" comes before "task-2".
    std::map<std::string, Members> ordered;
    for (const auto& [id, item] : store.snapshot().workItems) {
        Members task;
        task["id"] = id.rawValue;
        task["title"] = item.title;
        task["status"] = std::string(rawValue(item.status));
        task["lane"] = std::string(rawValue(lane(item.status)));
        if (const auto holder = store.sharedBoard().sharedTaskOwners().find(id); holder != store.sharedBoard().sharedTaskOwners().end()) {
            task["holder"] = holder->second.lowercaseString();
        }
        ordered.emplace(id.rawValue, std::move(task));
    }
    Members tasks = Members::array();
    for (auto& [id, task] : ordered) tasks.push_back(std::move(task));
    return tasks;
}

// The completed tasks a clear would still try to delete: those this account is not
// already told it may not delete.
std::set<WorkItemID> clearableByThisAccount(const SyncSession& session) {
    std::set<WorkItemID> ids;
    for (const auto& item : session.store().board.clearableCompletedItems()) {
        // Every prediction other than Refused counts, so a task drops out only when its refusal is
        // already known.
        if (!std::holds_alternative<CompletedClear::Prediction::Refused>(session.completedDeletePrediction(item.id).value)) {
            ids.insert(item.id);
        }
    }
    return ids;
}

// A submitted command's outcome and, for a clear, how many of the tasks it could delete
// are gone and how many are still there.
struct Submitted {
    SharedBoardCommandOutcome outcome;
    // Both counts stay zero for a command that is not a clear.
    std::int64_t cleared = 0;
    std::int64_t left = 0;
};

Task<Submitted> submittedCommand(SyncSession& session, WorkspaceCommand command) {
    // Must be read before the command is moved into the submit call below.
    const bool isClear = command.getIf<WorkspaceCommand::ClearCompletedWorkItems>() != nullptr;
    // Taken before the submit, because deleted tasks can no longer be found on the board
    // afterwards.
    const std::set<WorkItemID> before = isClear ? clearableByThisAccount(session) : std::set<WorkItemID>{};
    // The awaited value is named before it goes into the record: GCC 12 destroys a
    // temporary that a co_await leaves inside a braced initialiser twice.
    SharedBoardCommandOutcome outcome = co_await session.submitSharedBoardCommand(std::move(command));
    Submitted submitted{std::move(outcome)};
    if (isClear) {
        // Counts the tasks of the earlier set that are now missing from the board. With 23
        // clearable tasks of which ten are deleted, cleared is 10 and left is 13.
        for (const auto& id : before) submitted.cleared += session.store().board.snapshot().workItems.contains(id) ? 0 : 1;
        // Worked out anew instead of subtracting, so the two counts need not add up to the earlier
        // set. A task that is now predicted to be refused drops out, and one completed in the
        // meantime is included.
        submitted.left = static_cast<std::int64_t>(clearableByThisAccount(session).size());
    }
    co_return submitted;
}

// The field's name goes into the sentence, so that a command with several identifiers tells the
// caller which one is unusable.
std::expected<UUID, std::string> uuidField(const std::string& name, const std::string& value) {
    if (auto parsed = UUID::parse(value)) return *parsed;
    return std::unexpected("The field \"" + name + "\" is not a UUID.");
}

}  // namespace

// The order matters: the client goes into the configuration, the configuration builds the store,
// and only then can the client and the session be given ports made from that store.
SyncDriverSession::SyncDriverSession(std::shared_ptr<SharedWorkspaceSyncing> sharedSync) {
    // Without a given sync client the driver uses the real one, attached once the store
    // exists (it refers to the store without keeping it alive).
    std::shared_ptr<SharedWorkspaceSyncClient> ownClient;
    if (!sharedSync) {
        ownClient = std::make_shared<SharedWorkspaceSyncClient>(queue_, SharedWorkspaceSyncClient::Hooks{}, LogSink{});
        sharedSync = ownClient;
    }
    WorkspaceStore::Configuration configuration;
    configuration.sharedSync = std::move(sharedSync);
    // The factory captures this to reach the executor and the queue, so it must not be called once
    // the session object is gone.
    configuration.sharedAPIClientFactory = [this](const std::string& baseURL) {
        return std::shared_ptr<SharedWorkspaceAPIClienting>(std::make_shared<SharedWorkspaceAPIClient>(
            baseURL, std::make_shared<CurlHTTPTransport>(), executor_, queue_));
    };
    store_ = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue_, scheduler_, executor_},
                                              std::move(configuration));
    // Only the client made here is given its ports. One that was passed in is used as it comes, so
    // whoever made it must have connected it.
    if (ownClient) ownClient->attach(sharedSyncPorts(*store_));
    session_ = std::make_unique<SyncSession>(syncSessionPorts(*store_));
}

// Defined here because the header only declares the store and session types, and deleting them
// needs their full definitions. Members are destroyed in reverse order: the session, then the
// store, then the executor, scheduler and queue they were built on.
SyncDriverSession::~SyncDriverSession() = default;

std::optional<std::string> SyncDriverSession::notAttached() const {
    if (attached_) return std::nullopt;
    return "Send \"attach\" with the account data folder and the server address first.";
}

SyncDriverReply SyncDriverSession::attach(const std::string& dataFolder, const std::string& server) {
    if (dataFolder.empty()) return std::unexpected(std::string("The field \"dataFolder\" is empty."));
    auto attachedNow = session_->attach(WorkspaceRuntimePaths(dataFolder), server);
    if (!attachedNow) return std::unexpected(attachedNow.error().errorDescription());
    // Set only on success, so that after a failed first attach the other commands are still
    // refused.
    attached_ = true;
    Members members;
    members["bindings"] = store_->sharedProjectBindings().size();
    return text(members);
}

// Contacts no server: the token is only stored for the windows of later commands. Both checks come
// before the assignment, so a refused call leaves an earlier authorisation in force.
SyncDriverReply SyncDriverSession::authorise(const std::string& accessToken, const std::string& userID) {
    const auto user = uuidField("userID", userID);
    if (!user) return std::unexpected(user.error());
    if (accessToken.empty()) return std::unexpected(std::string("The field \"accessToken\" is empty."));
    authorization_ = SyncSessionAuthorization{accessToken, *user};
    Members members;
    members["userID"] = user->lowercaseString();
    return text(members);
}

// A skipped or failed refresh is still a successful reply here, with the result named in
// "outcome". Only a missing attach or unfinished work gives an error; list treats the same
// outcomes differently.
SyncDriverReply SyncDriverSession::reconcile() {
    if (auto refusal = notAttached()) return std::unexpected(*refusal);
    const auto outcome = inWindow<SharedRefreshOutcome>(*session_, authorization_, queue_, [](SyncSession& session) {
        return session.reconcileSharedBindingsFromServer();
    });
    if (!outcome) return unfinished();
    Members members;
    if (const auto* skipped = std::get_if<SharedRefreshOutcome::Skipped>(&outcome->value)) {
        members["outcome"] = "skipped";
        members["reason"] = skipReasonName(skipped->reason);
    } else if (std::holds_alternative<SharedRefreshOutcome::Failed>(outcome->value)) {
        members["outcome"] = "failed";
        // The text comes from the store's last error and is left out when the store holds none.
        if (const auto& error = store_->lastError()) members["message"] = *error;
    } else {
        members["outcome"] = "refreshed";
        members["workspaces"] = store_->sharedWorkspaces().size();
    }
    return text(members);
}

// Runs the same refresh as reconcile, but turns skipped and failed into errors, since there would
// be no fresh list to answer with.
SyncDriverReply SyncDriverSession::list() {
    if (auto refusal = notAttached()) return std::unexpected(*refusal);
    const auto outcome = inWindow<SharedRefreshOutcome>(*session_, authorization_, queue_, [](SyncSession& session) {
        return session.reconcileSharedBindingsFromServer();
    });
    if (!outcome) return unfinished();
    if (const auto* skipped = std::get_if<SharedRefreshOutcome::Skipped>(&outcome->value)) {
        // This reason gets its own sentence because the caller can put it right with one more
        // command. The others are reported by name.
        if (skipped->reason == SyncRefreshSkipReason::noToken) {
            return std::unexpected(std::string("Send \"authorise\" with an access token first."));
        }
        return std::unexpected("The workspaces could not be listed (" + skipReasonName(skipped->reason) + ").");
    }
    if (std::holds_alternative<SharedRefreshOutcome::Failed>(outcome->value)) {
        return std::unexpected(store_->lastError().value_or("The workspaces could not be listed."));
    }
    Members workspaces = Members::array();
    for (const SharedWorkspace& workspace : store_->sharedWorkspaces()) {
        Members projects = Members::array();
        for (const SharedWorkspaceProject& project : workspace.projects) {
            Members entry;
            entry["id"] = project.id.lowercaseString();
            entry["name"] = project.name;
            entry["boardMode"] = project.boardMode == ProjectBoardMode::collective ? "collective" : "personal";
            // The local identifier "bind" wants, and whether it is bound already.
            entry["localProjectID"] = "shared." + project.id.lowercaseString();
            const auto& bindings = store_->sharedProjectBindings();
            // Matched by the server's project identifier alone, so a project counts as bound
            // whatever local identifier it was bound under.
            entry["bound"] = std::any_of(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& b) {
                return b.serverProjectID == project.id;
            });
            projects.push_back(std::move(entry));
        }
        Members entry;
        entry["id"] = workspace.id.lowercaseString();
        entry["name"] = workspace.name;
        entry["projects"] = std::move(projects);
        workspaces.push_back(std::move(entry));
    }
    Members members;
    members["workspaces"] = std::move(workspaces);
    return text(members);
}

// The two server identifiers must parse as UUIDs, and the first bad one is reported. The local
// identifier is passed on as given, for instance in the "shared." form that list answers with.
SyncDriverReply SyncDriverSession::bind(const std::string& workspaceID, const std::string& serverProjectID,
                                        const std::string& localProjectID) {
    if (auto refusal = notAttached()) return std::unexpected(*refusal);
    const auto workspace = uuidField("workspaceID", workspaceID);
    if (!workspace) return std::unexpected(workspace.error());
    const auto project = uuidField("serverProjectID", serverProjectID);
    if (!project) return std::unexpected(project.error());
    const UUID workspaceValue = *workspace;
    const UUID projectValue = *project;
    const ProjectID localID(localProjectID);
    const auto outcome = inWindow<SharedProjectBindOutcome>(
        *session_, authorization_, queue_,
        [=](SyncSession& session) { return bound(session, workspaceValue, projectValue, localID); });
    if (!outcome) return unfinished();
    // From here on the reply is a success even when the bind was refused or failed. Callers must
    // look at "outcome", not only at "ok".
    Members members;
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, SharedProjectBindOutcome::Bound>) {
                members["outcome"] = "bound";
            } else if constexpr (std::is_same_v<Case, SharedProjectBindOutcome::AlreadyBound>) {
                members["outcome"] = "alreadyBound";
            } else {
                if constexpr (std::is_same_v<Case, SharedProjectBindOutcome::Refused>) members["outcome"] = "refused";
                if constexpr (std::is_same_v<Case, SharedProjectBindOutcome::NotReconciled>) {
                    members["outcome"] = "notReconciled";
                }
                if constexpr (std::is_same_v<Case, SharedProjectBindOutcome::Failed>) members["outcome"] = "failed";
                // Every case that reaches this branch must have a message member for the code to
                // build. A new one also needs its own name above, or the answer would carry a
                // message without an outcome.
                members["message"] = value.message;
            }
        },
        outcome->value);
    return text(members);
}

SyncDriverReply SyncDriverSession::focus(const std::string& projectID) {
    if (auto refusal = notAttached()) return std::unexpected(*refusal);
    // Looked up before any window is opened, so an unknown project is refused without running
    // session work.
    const auto binding = session_->sharedBinding(ProjectID(projectID));
    if (!binding) return std::unexpected("No shared project is bound to \"" + projectID + "\".");
    // Copied out so that the lambda and the coroutine hold their own binding while the focus
    // changes.
    const SharedWorkspaceProjectBinding chosen = *binding;
    const auto done = inWindow<bool>(*session_, authorization_, queue_,
                                     [chosen](SyncSession& session) { return focused(session, chosen); });
    if (!done) return unfinished();
    Members members;
    // Read back from the store after the run, so the answer shows which project is active now and
    // does not merely repeat the request.
    members["activeProjectID"] = store_->activeProjectID().rawValue;
    return text(members);
}

SyncDriverReply SyncDriverSession::reload() {
    if (auto refusal = notAttached()) return std::unexpected(*refusal);
    // Checked first, because the reload coroutine gives no outcome that could tell the caller a
    // client was lacking.
    if (!servicesOf(*store_).account.sharedSyncClient()) return std::unexpected(std::string(noSyncClientMessage));
    const auto done = inWindow<bool>(*session_, authorization_, queue_, [](SyncSession& session) {
        return reloaded(session);
    });
    if (!done) return unfinished();
    Members members;
    members["workItems"] = store_->snapshot().workItems.size();
    // The reload has no outcome of its own, so the store's last error is given beside the task
    // count. The reply is a success either way.
    if (const auto& error = store_->lastError()) members["message"] = *error;
    return text(members);
}

// Starts no coroutine and does not look at the authorisation, so it can be sent straight after
// attach to see what the store holds.
SyncDriverReply SyncDriverSession::read() {
    if (auto refusal = notAttached()) return std::unexpected(*refusal);
    Members members;
    members["projection"] = json::Codec<SyncSessionProjection>::encode(session_->syncSessionProjection());
    members["tasks"] = boardTasks(*store_);
    if (const auto& error = store_->lastError()) members["lastError"] = *error;
    return text(members);
}

SyncDriverReply SyncDriverSession::submit(const std::string& workspaceCommand) {
    if (auto refusal = notAttached()) return std::unexpected(*refusal);
    if (!servicesOf(*store_).account.sharedSyncClient()) return std::unexpected(std::string(noSyncClientMessage));
    // Checked again although the line protocol does so too, since this method can be called with
    // any string. Text that is nested too deeply, is not JSON or is not a known command gets the
    // same sentence.
    if (!JsonNesting::isWithinLimit(workspaceCommand)) {
        return std::unexpected(std::string("The workspace command could not be read."));
    }
    const auto parsed = nlohmann::json::parse(workspaceCommand, nullptr, false);
    if (parsed.is_discarded()) return std::unexpected(std::string("The workspace command could not be read."));
    auto command = json::decode<WorkspaceCommand>(parsed);
    if (!command) return std::unexpected(std::string("The workspace command could not be read."));
    // A constant copy that the lambda captures in turn. The coroutine receives a further copy and
    // may move from it, while this one stays intact.
    const WorkspaceCommand chosen = *command;
    const bool isClear = chosen.getIf<WorkspaceCommand::ClearCompletedWorkItems>() != nullptr;
    const auto submitted = inWindow<Submitted>(*session_, authorization_, queue_, [chosen](SyncSession& session) {
        return submittedCommand(session, chosen);
    });
    if (!submitted) return unfinished();
    // Points into submitted, which lives until the end of this method.
    const auto* outcome = &submitted->outcome;
    Members members;
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, SharedBoardCommandOutcome::Applied>) {
                members["outcome"] = "applied";
                // A clear deletes at most ten tasks per submit: say how many went and,
                // when some are left, that the clear stopped short.
                if (isClear) {
                    // The counts are given only for an applied clear. With 10 cleared and 13 left
                    // the message says so; with 3 cleared and 0 left both counts appear and there
                    // is no message.
                    members["cleared"] = submitted->cleared;
                    members["left"] = submitted->left;
                    if (auto sentence = SyncDriverClearReport::partialClearMessage(submitted->cleared, submitted->left)) {
                        members["message"] = *sentence;
                    }
                }
            } else {
                if constexpr (std::is_same_v<Case, SharedBoardCommandOutcome::Refused>) members["outcome"] = "refused";
                if constexpr (std::is_same_v<Case, SharedBoardCommandOutcome::Failed>) members["outcome"] = "failed";
                if constexpr (std::is_same_v<Case, SharedBoardCommandOutcome::RefusedByServer>) {
                    members["outcome"] = "refusedByServer";
                    // The code is optional, so the member appears only when the refusal carries
                    // one. The message is added below in either case.
                    if (value.code) members["code"] = json::Codec<RuleRefusalCode>::encode(*value.code);
                }
                members["message"] = value.message;
            }
        },
        outcome->value);
    return text(members);
}

}  // namespace dovede
