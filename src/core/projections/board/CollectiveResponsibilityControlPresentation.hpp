#pragma once

#include <optional>

#include "core/models/board/CollectiveResponsibilityControlContent.hpp"
#include "core/models/board/CollectiveTaskCardPresentation.hpp"

// The take and release row above a selected task of a collective board.
namespace dovede::CollectiveResponsibilityControlPresentation {

inline constexpr const char* takeTitle = "Take task";
inline constexpr const char* releaseTitle = "Release";

// Nothing outside a collective board or without the task's card. The button can be
// pressed only with a signed-in user and while no shared write is in progress.
std::optional<CollectiveResponsibilityControlContent> content(
    bool boardIsCollective, const std::optional<CollectiveTaskCardPresentation>& card, bool isSignedIn,
    bool isSharedWorkspaceWorking);

}  // namespace dovede::CollectiveResponsibilityControlPresentation
