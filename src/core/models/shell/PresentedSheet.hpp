#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "core/models/connections/AgentConnectRequest.hpp"
#include "core/models/projects/ProjectLifecycleAction.hpp"
#include "core/models/shell/SheetKind.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A sheet or overlay open over the workspace, with what tells one opening of its kind from
// another. The selection store keeps the open ones; the shell builds each kind from its row.
struct PresentedSheet {
    // The sync status sheet the header's freshness chip opens.
    struct SyncStatus {
        friend bool operator==(const SyncStatus&, const SyncStatus&) = default;
    };
    // The question whether a finished task clears the blocker of the task it unblocks; the
    // question itself is the selection store's pending confirmation.
    struct UnblockingQuestion {
        // The finished task the question is about: a question about another task is
        // another opening.
        WorkItemID itemID;

        friend bool operator==(const UnblockingQuestion&, const UnblockingQuestion&) = default;
    };

    // The connect-an-app sheet for one request: a new request is another opening.
    struct ConnectApp {
        AgentConnectRequest request;

        friend bool operator==(const ConnectApp&, const ConnectApp&) = default;
    };

    // Leaving, deleting, handing over or moving one shared project, asked for from the
    // Projects pane's actions. Each ask has an id of its own, so asking again for the same
    // project and action opens a new sheet.
    struct ProjectLifecycle {
        UUID requestID;
        // The server workspace the ask is about.
        UUID workspaceID;
        ProjectLifecycleAction action = ProjectLifecycleAction::leave;

        friend bool operator==(const ProjectLifecycle&, const ProjectLifecycle&) = default;
    };
    // The sheet that starts a new shared project, its name field holding `name` (what was
    // typed where the shared project was asked for; empty from the Projects pane).
    struct CreateProject {
        std::string name;

        friend bool operator==(const CreateProject&, const CreateProject&) = default;
    };

    std::variant<SyncStatus, UnblockingQuestion, ConnectApp, ProjectLifecycle, CreateProject> content;

    // The alternatives stand in the order of `SheetKind`.
    SheetKind kind() const { return static_cast<SheetKind>(content.index()); }

    friend bool operator==(const PresentedSheet&, const PresentedSheet&) = default;
    std::size_t hashValue() const {
        Hasher hasher;
        hasher.combine(content.index());
        if (const auto* question = std::get_if<UnblockingQuestion>(&content)) hasher.combine(question->itemID);
        if (const auto* connect = std::get_if<ConnectApp>(&content)) hasher.combine(connect->request);
        if (const auto* lifecycle = std::get_if<ProjectLifecycle>(&content)) hasher.combine(lifecycle->requestID);
        return hasher.finalize();
    }
};

static_assert(std::variant_size_v<decltype(PresentedSheet::content)> == sheetKindCount,
              "one sheet kind per alternative");

}  // namespace dovede

DOVEDE_STD_HASH(dovede::PresentedSheet);
