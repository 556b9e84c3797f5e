/*
 * Derives the stage of the introduction story from the snapshot alone, so no progress is stored.
 * Version, seed and story task are checked first, then the blocker, and only then the tasks linked
 * to it. The same ordered links also tell userContentCount which tasks belong to the story.
 */
#include "core/projections/introduction/IntroductionJourneyProjection.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/seeds/IntroductionWorkspaceFactory.hpp"

namespace dovede::IntroductionJourneyProjection {

namespace {

namespace seed = IntroductionWorkspaceFactory;

// The existing tasks linked as unblocking `target`: the most recently linked first (by
// their latest linking event), then those no linking event names, by identifier.
std::vector<WorkItemID> orderedLiveLinks(const WorkItemID& target, const WorkspaceSnapshot& snapshot) {
    // A set, because the same task may be linked more than once; links from tasks that no longer
    // exist are dropped.
    std::unordered_set<WorkItemID> live;
    for (const auto& [unblocking, blocked] : snapshot.unblockingLinks) {
        if (blocked == target && snapshot.workItems.contains(unblocking)) live.insert(unblocking);
    }
    if (live.empty()) return {};

    std::vector<WorkItemID> ordered;
    std::unordered_set<WorkItemID> placed;
    // Walking backwards meets each task's latest link first. With A linked, then B, then A again,
    // the order is A, B; the failed second insert skips A's older event.
    for (auto event = snapshot.eventHistory.rbegin(); event != snapshot.eventHistory.rend(); ++event) {
        const auto* linked = event->getIf<WorkspaceEvent::UnblockingTaskLinked>();
        if (!linked || linked->blockedItemID != target) continue;
        if (live.contains(linked->itemID) && placed.insert(linked->itemID).second) ordered.push_back(linked->itemID);
    }
    std::vector<WorkItemID> unnamed;
    for (const auto& id : live) {
        if (!placed.contains(id)) unnamed.push_back(id);
    }
    // A hash set has no dependable order, so sorting keeps the result repeatable.
    std::sort(unnamed.begin(), unnamed.end(),
              [](const WorkItemID& a, const WorkItemID& b) { return a.rawValue < b.rawValue; });
    ordered.insert(ordered.end(), unnamed.begin(), unnamed.end());
    return ordered;
}

bool wasSeeded(const WorkspaceSnapshot& snapshot) {
    return std::any_of(snapshot.eventHistory.begin(), snapshot.eventHistory.end(),
                       [](const WorkspaceEvent& event) { return event.commandID() == seed::version1CommandID; });
}

}  // namespace

IntroductionJourneyStage stage(std::optional<std::int64_t> introductionVersion, const WorkspaceSnapshot& snapshot) {
    using Reason = IntroductionUnavailableReason;
    if (!introductionVersion) return IntroductionJourneyStage::notIntroduction();
    if (!seed::supports(*introductionVersion)) {
        return IntroductionJourneyStage::unavailable(Reason::unsupportedVersion(*introductionVersion));
    }
    if (!wasSeeded(snapshot)) return IntroductionJourneyStage::unavailable(Reason::incompleteSeed());

    auto story = snapshot.workItems.find(seed::blockedItemID);
    if (story == snapshot.workItems.end()) return IntroductionJourneyStage::unavailable(Reason::incompleteSeed());
    const WorkItemID& storyID = story->first;
    // The blocker's absence counts as release, however it was removed, even if no task was ever
    // linked.
    const bool released = !snapshot.blockers.contains(storyID);
    // A finished task that is still blocked contradicts the story, so no step is offered for it.
    if (!released && story->second.status == WorkStatus::complete) {
        return IntroductionJourneyStage::unavailable(Reason::inconsistentState());
    }
    if (released) return IntroductionJourneyStage::readyToGraduate();

    const auto links = orderedLiveLinks(storyID, snapshot);
    // Any finished link is enough, even behind a more recent unfinished one. The lookup with at
    // cannot miss, because orderedLiveLinks keeps only tasks present in the snapshot.
    auto completed = std::find_if(links.begin(), links.end(), [&](const WorkItemID& id) {
        return snapshot.workItems.at(id).status == WorkStatus::complete;
    });
    if (completed != links.end()) return IntroductionJourneyStage::needsUnblockConfirmation(*completed, storyID);
    if (!links.empty()) return IntroductionJourneyStage::workingOnUnblockingTask(links.front());
    return IntroductionJourneyStage::needsUnblockingTask(storyID);
}

IntroductionJourneyStage stage(const WorkspaceProject* project, const WorkspaceSnapshot& snapshot) {
    return stage(project ? project->introductionVersion : std::nullopt, snapshot);
}

std::int64_t userContentCount(const WorkspaceProject* project, const WorkspaceSnapshot& snapshot) {
    if (!project || !project->introductionVersion || !seed::supports(*project->introductionVersion)) return 0;
    // Tasks are tested one by one instead of subtracting a fixed number, so a deleted story task
    // does not lower the count: with one story task, one linked task and two others left, the
    // result is 2.
    std::unordered_set<WorkItemID> excluded{seed::completedItemID, seed::blockedItemID};
    for (auto& id : orderedLiveLinks(seed::blockedItemID, snapshot)) excluded.insert(std::move(id));
    return std::count_if(snapshot.workItems.begin(), snapshot.workItems.end(),
                         [&](const auto& entry) { return !excluded.contains(entry.first); });
}

}  // namespace dovede::IntroductionJourneyProjection
