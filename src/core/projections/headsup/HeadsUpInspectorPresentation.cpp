/*
 * Chooses which inspector a selected heads-up item opens and words the texts around it. The item
 * carries a reference, so the record is looked up in the snapshot on each call, and a reference
 * that no longer resolves leads to the empty route or to nothing. The remaining functions turn
 * counts, titles and statuses into short texts, with a neutral wording where a name or title is
 * absent.
 */
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/types/Overloaded.hpp"

namespace dovede::HeadsUpInspectorPresentation {

HeadsUpInspectorRoute route(const std::optional<HeadsUpItem>& item, const WorkspaceSnapshot& snapshot) {
    using Route = HeadsUpInspectorRoute;
    if (!item) return Route{Route::Nothing{}};
    // The visitor has one branch for each kind of reference, so a new kind does not compile until
    // it is given a route. The route holds its own copy of the record and stays valid after the
    // snapshot changes.
    return std::visit(Overloaded{
                          [&](const HeadsUpItem::Ref::Assumption& ref) -> Route {
                              const auto found = snapshot.assumptions.find(ref.id);
                              if (found == snapshot.assumptions.end()) return Route{Route::Nothing{}};
                              return Route{Route::AssumptionDecision{found->second}};
                          },
                          [&](const HeadsUpItem::Ref::Blocker& ref) -> Route {
                              const auto found = snapshot.blockers.find(ref.id);
                              if (found == snapshot.blockers.end()) return Route{Route::Nothing{}};
                              return Route{Route::BlockerDecision{ref.id, found->second}};
                          },
                          [&](const HeadsUpItem::Ref::ChallengeResponse& ref) -> Route {
                              const auto found = snapshot.assumptions.find(ref.id);
                              if (found == snapshot.assumptions.end()) return Route{Route::Nothing{}};
                              return Route{Route::ChallengeResponse{found->second}};
                          },
                      },
                      item->ref().value);
}

LinkedTaskContext linkedContext(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    LinkedTaskContext context;
    for (const auto& id : assumption.linkedWorkItemIDs) {
        if (const auto found = snapshot.workItems.find(id); found != snapshot.workItems.end()) {
            context.visibleItems.push_back(found->second);
        } else {
            // A linked task absent from the snapshot is counted, not dropped: three links with one
            // found give one visible item and a hidden count of 2. Visible items keep the order of
            // the links.
            ++context.hiddenCount;
        }
    }
    return context;
}

std::string clearedLabel(const HeadsUpProjectionFactory::BlockerSubject& subject) {
    if (const auto* named = std::get_if<HeadsUpProjectionFactory::BlockerSubject::Named>(&subject.value)) {
        return "Cleared — resume " + IsolatedText::bounded(named->name) + "'s task";
    }
    // A task or an unnamed teammate as the subject gives no person to mention.
    return "Cleared — resume the task";
}

std::string unblockingTaskLine(const WorkItem& unblockingTask) {
    // Every status other than complete reads as "in progress", including that of a task nobody has
    // started.
    const std::string_view status = unblockingTask.status == WorkStatus::complete ? "done" : "in progress";
    return "\u201C" + unblockingTask.title + "\u201D — " + std::string(status) + ". Clears this blocker when done.";
}

std::optional<WorkItem> unblockingTask(const WorkItemID& blockedItemID, const WorkspaceSnapshot& snapshot) {
    // Several tasks may unblock the same one; the smallest identifier decides, so the
    // choice does not depend on the map's order.
    std::optional<WorkItemID> chosen;
    for (const auto& [unblockingID, blockedID] : snapshot.unblockingLinks) {
        if (blockedID != blockedItemID) continue;
        if (!chosen || unblockingID.rawValue < chosen->rawValue) chosen = unblockingID;
    }
    if (!chosen) return std::nullopt;
    // The choice is made from the links alone. If the chosen task is not in the snapshot the
    // answer is nothing, and no other link is tried.
    const auto found = snapshot.workItems.find(*chosen);
    if (found == snapshot.workItems.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> privateTasksLine(std::int64_t hiddenCount) {
    // Zero and negative counts give no line at all.
    if (hiddenCount < 1) return std::nullopt;
    if (hiddenCount == 1) return "One linked task is private.";
    return std::to_string(hiddenCount) + " linked tasks are private.";
}

std::string filesLabel(std::int64_t count) { return std::to_string(count) + " files"; }

std::string privateTaskTitle(const Blocker& blocker) {
    // Blankness only decides on the fallback; a title with text is returned untrimmed.
    return text::isBlank(blocker.title) ? std::string("Private linked task") : blocker.title;
}

bool canComment(std::string_view typed) { return !text::isBlank(typed); }

std::string reminderTitle(bool tracked) { return tracked ? "Remove reminder" : "Add reminder"; }

std::string outcomePill(RecentlyDecidedItem::Outcome outcome) { return text::uppercased(label(outcome)); }

}  // namespace dovede::HeadsUpInspectorPresentation
