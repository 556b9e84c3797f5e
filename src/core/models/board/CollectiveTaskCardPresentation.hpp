#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// How a task card on a collective board presents who holds the task, the one action the
// viewer may take on that holding, and the facts the card needs to decide how it looks.
// The viewer is the signed-in account looking at the board.
//
// Every card the constructors below make keeps these invariants, and reading JSON
// enforces them: the label is never blank; a context-only card offers no action, names no
// owner and is not editable; a card that names an owner never offers `take`.
struct CollectiveTaskCardPresentation {
    static constexpr std::string_view unresolvedOwnerLabel = "Claimed";
    static constexpr std::string_view availableLabel = "Available";
    static constexpr std::string_view unclaimedDoneLabel = "Unclaimed";

    // What the card says about who holds the task; also what a screen reader announces.
    std::string label;
    std::optional<CollectiveTaskCardAction> action;
    // The teammate who holds the task; absent when nobody or the viewer holds it, and on a
    // context-only card.
    std::optional<UUID> ownerUserID;
    // A teammate's task that the viewer sees only as read-only context.
    bool isContextOnly = false;
    // Whether the viewer may edit the task; absent when that is not decided.
    std::optional<bool> mayEdit;
    std::optional<UUID> creatorUserID;

    static CollectiveTaskCardPresentation forResponsibility(const CountedResponsibility& responsibility,
                                                            WorkStatus status,
                                                            const std::optional<UUID>& viewerUserID,
                                                            bool viewerIsProjectOwner, std::optional<bool> mayEdit,
                                                            const std::optional<UUID>& creatorUserID);

    // A teammate's task shown read-only: "<name>'s task · Read only", with "Teammate" for
    // an absent or empty name (the name is used exactly as given otherwise).
    static CollectiveTaskCardPresentation contextOnly(const std::optional<std::string>& ownerName);

    // The card with the teammate's trimmed name as its label, when the card names an owner
    // and the name is not blank; otherwise the card unchanged.
    CollectiveTaskCardPresentation resolvingOwnerName(const std::optional<std::string>& ownerName) const;

    // "Created by <name>" on an available card with a known creator whose name resolves to
    // something not blank. The resolver is called at most once, and only on such a card.
    std::optional<std::string> creatorLine(
        const std::function<std::optional<std::string>(const UUID&)>& name) const;

    // A teammate holds the task, or it is a teammate's task shown as context.
    bool isTeammateOwned() const { return ownerUserID.has_value() || isContextOnly; }

    friend bool operator==(const CollectiveTaskCardPresentation&, const CollectiveTaskCardPresentation&) = default;
};

}  // namespace dovede
