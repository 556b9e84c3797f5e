#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/inspector/ReadOnlyTaskInspectorContent.hpp"
#include "core/models/workspace/WorkItem.hpp"

// The two read-only faces of the task inspector, drawn from the task and what the store
// knows of its owner on every change; they keep nothing.
namespace dovede::ReadOnlyTaskInspectorPresentation {

inline constexpr const char* chipSymbol = "eye";
inline constexpr const char* removeFromBoardTitle = "Remove from my board";

// The blocker's line: "Blocked: " and the start of the reason a row shows (ShownText), so
// that a reason kept before its bound is laid out no longer than a sentence.
std::string blockedLine(std::string_view reason);

// A task whose owner is somebody else (or nobody): `ownerName` is the owner's trimmed
// member name, none when there is no owner or no usable name; `isAvailable` whether the
// task's counted responsibility says nobody holds it (none outside a collective board).
ReadOnlyTaskInspectorContent notYours(const WorkItem& item, const std::optional<std::string>& ownerName,
                                      std::optional<bool> isAvailable, const std::optional<Blocker>& blocker);

// A teammate's task only followed on the viewer's board: `ownerName` is the name the
// store keeps for it, none outside the introduction project's story.
ReadOnlyTaskInspectorContent contextOnly(const WorkItem& item, const std::optional<std::string>& ownerName);

}  // namespace dovede::ReadOnlyTaskInspectorPresentation
