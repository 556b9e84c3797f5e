#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "core/models/board/CollectiveBoardContext.hpp"
#include "core/models/board/CompletedClear.hpp"
#include "core/models/sync/SharedBoardCommandOutcome.hpp"
#include "core/models/sync/SharedProjectBindOutcome.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sharing/SharedWorkspaceRosterProjection.hpp"
#include "core/models/sync/SyncSessionAuthorization.hpp"
#include "core/models/sync/SyncSessionProjection.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/sync/SyncSessionAttachFailure.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

struct SyncSessionPorts;

// A headless way for an outside program to drive shared boards without the screens: it
// attaches a store to an account's data folder and a workspace server, runs each unit of
// work inside an authorisation window (a token and the user it belongs to, supplied by the
// driver), reconciles the workspace listing, binds server projects to local ids, focuses
// one shared project, reads its board and status, and submits board commands. The
// application never uses it.
//
// The expected order: attach first; then one window per unit of work, whose body calls
// the other operations. Everything runs on the store's main thread; the session must
// outlive the tasks it returns.
class SyncSession {
public:
    // The store (seen through its ports, which live as long as it) must outlive the
    // session.
    explicit SyncSession(const SyncSessionPorts& store) : store_(store) {}

    const SyncSessionPorts& store() const { return store_; }

    // --- Attaching and the authorisation window

    std::expected<void, SyncSessionAttachFailure> attach(const WorkspaceRuntimePaths& paths,
                                                         const std::string& apiBaseURLString);

    // Installs a session built from the authorisation alone for the length of the body
    // and removes it afterwards (also when the body is cancelled). A window for another
    // user than the last one forgets that user's listing, time-away answers and sync
    // status; a window whose focused board was not loaded for its user releases it first.
    template <typename T>
    Task<T> withAuthorization(SyncSessionAuthorization authorization, std::function<Task<T>(SyncSession&)> body) {
        openWindow(authorization);
        const WindowCloser closer(*this);
        if constexpr (std::is_void_v<T>) {
            co_await body(*this);
        } else {
            T value = co_await body(*this);
            co_return value;
        }
    }

    // --- Focus and the read-only views of the focused board

    // Makes the binding's project the active one with an empty board, loaded for the
    // authorised user; the board fills only when its events are applied (a reload).
    void focusSharedProject(const SharedWorkspaceProjectBinding& binding);
    // Back to the default project with an empty board; nothing without an active binding.
    void releaseSharedFocus();

    std::optional<SharedWorkspaceProjectBinding> sharedBinding(const ProjectID& projectID) const;
    // True without an active binding; otherwise whether the board was focused for the user.
    bool sharedBoardBelongs(const UUID& userID) const;
    // The viewer's position on the focused board; none without an active binding.
    std::optional<CollectiveBoardContext> sharedBoardContext() const;
    // The number of tasks free to take; only on a collective board.
    std::optional<std::int64_t> sharedBoardAvailableCount() const;
    std::optional<SharedWorkspaceRosterProjection> activeSharedRosterProjection() const;
    SyncSessionProjection syncSessionProjection() const;

    // The user for whom the active shared project was focused.
    const std::optional<UUID>& sharedBoardLoadedFor() const { return sharedBoardLoadedFor_; }
    // How the session's shared work last went.
    const WorkspaceSyncStatus& syncStatus() const;

    // --- Listing, binding, reloading and board commands

    // Loads the user's workspace listing and brings the bindings' names, modes, roles and
    // cursors in line with it.
    Task<SharedRefreshOutcome> reconcileSharedBindingsFromServer();
    // Binds the first project of a listed workspace to its local id "shared." and the
    // server project's id in lower case; uses only the listing already loaded.
    SharedProjectBindOutcome bindSharedProject(const UUID& workspaceID, const UUID& serverProjectID,
                                               const ProjectID& localProjectID);
    // Rebuilds the focused board from its cache and the server, through the sync client.
    Task<void> reloadActiveSharedProject();
    // Writes one command to the focused board; a clear of completed tasks becomes one
    // delete per task, at most ten, judged as a whole.
    Task<SharedBoardCommandOutcome> submitSharedBoardCommand(WorkspaceCommand command);
    // Whether the local user may delete a completed task of the focused board.
    CompletedClear::Prediction completedDeletePrediction(const WorkItemID& itemID) const;

    static constexpr std::string_view defaultProjectID = "project.momentum";
    static constexpr std::string_view unknownWorkspaceMessage =
        "This account is not a member of any shared workspace with that id.";
    static constexpr std::string_view notReconciledMessage =
        "This session has not loaded the account's membership yet. Send \"syncReconcile\", then send this again.";
    static constexpr std::string_view completedDeleteRefusal =
        "Only the claimant or project owner can delete this completed task.";
    static constexpr std::string_view clearNotConfirmedMessage =
        "Dovede could not re-read the board after a refused Clear.";

private:
    class WindowCloser {
    public:
        explicit WindowCloser(SyncSession& session) : session(session) {}
        WindowCloser(const WindowCloser&) = delete;
        WindowCloser& operator=(const WindowCloser&) = delete;
        ~WindowCloser() { session.closeWindow(); }

    private:
        SyncSession& session;
    };

    void openWindow(const SyncSessionAuthorization& authorization);
    void closeWindow();
    Task<SharedBoardCommandOutcome> submitSharedClear(std::vector<WorkItemID> itemIDs, WorkspaceCommandID clearing);
    // Writes one command through the shared write path and answers how it ended.
    Task<SharedWriteResult> written(WorkspaceCommand command);
    // A write's result as the board command's outcome, with the server's refusal noted
    // for the command (taken out of the store's notes).
    SharedBoardCommandOutcome outcome(const SharedWriteResult& result, const WorkspaceCommandID& commandID);
    // The refusal this side gives a command before anything is sent.
    std::optional<std::string> localRefusal(const WorkspaceCommand& command) const;

    const SyncSessionPorts& store_;
    std::optional<UUID> sharedBoardLoadedFor_;
};

}  // namespace dovede
