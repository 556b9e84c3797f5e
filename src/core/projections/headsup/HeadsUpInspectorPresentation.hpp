#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/assumptions/RecentlyDecidedItem.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/headsup/HeadsUpInspectorRoute.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/blockers/LinkedTaskContext.hpp"

// The texts and choices of the heads-up inspectors, the linked-task context, the private
// task card and the recently decided row.
namespace dovede::HeadsUpInspectorPresentation {

// The inspector for the item, looked up in the snapshot at this update.
HeadsUpInspectorRoute route(const std::optional<HeadsUpItem>& item, const WorkspaceSnapshot& snapshot);

LinkedTaskContext linkedContext(const Assumption& assumption, const WorkspaceSnapshot& snapshot);

// "Cleared — resume Veze's task" when the owner is known by name, else "Cleared — resume
// the task".
std::string clearedLabel(const HeadsUpProjectionFactory::BlockerSubject& subject);

// "“<title>” — in progress. Clears this blocker when done." ("done" once complete).
std::string unblockingTaskLine(const WorkItem& unblockingTask);

// The task created to unblock the blocked one, when the snapshot holds it.
std::optional<WorkItem> unblockingTask(const WorkItemID& blockedItemID, const WorkspaceSnapshot& snapshot);

// "One linked task is private." or "<n> linked tasks are private."; none for 0.
std::optional<std::string> privateTasksLine(std::int64_t hiddenCount);

// "<n> files", plural for every count.
std::string filesLabel(std::int64_t count);

// The blocker's title as recorded, or "Private linked task" when it is blank.
std::string privateTaskTitle(const Blocker& blocker);

// Whether "Comment without deciding" may send: the text holds more than blanks.
bool canComment(std::string_view typed);

std::string reminderTitle(bool tracked);

// The outcome's label in capitals, as the row's pill shows it.
std::string outcomePill(RecentlyDecidedItem::Outcome outcome);

}  // namespace dovede::HeadsUpInspectorPresentation
