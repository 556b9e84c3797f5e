#pragma once

#include <array>
#include <string>

#include "core/models/workspace/WorkspaceSnapshot.hpp"

namespace dovede::bench {

// A crowded project, so that typing a name has real work to do: many people whose names
// begin alike (every prefix matches dozens), one blocked task, and many assumptions linked
// to it, each led by one of those people. Shared by the core and the widget benchmarks so
// their figures describe the same keystroke.
inline constexpr int rosterSize = 500;
inline constexpr int assumptionCount = 500;

inline std::string inspectorRosterName(int i) {
    static const std::array<const char*, 10> first{"Ana",   "Émile", "Priya",  "Kofi", "Ingrid",
                                                   "Tomás", "Yuki",  "Amélie", "Omar", "Søren"};
    return std::string(first[static_cast<std::size_t>(i) % first.size()]) + " Member " + std::to_string(i);
}

inline WorkspaceSnapshot inspectorProject(const WorkItemID& edited, const Instant& now) {
    WorkspaceSnapshot snapshot;
    for (int i = 0; i < rosterSize; ++i) {
        PersonID id("person." + std::to_string(i));
        snapshot.people[id] = Person{id, inspectorRosterName(i), "Teammate", std::nullopt};
    }
    WorkItem item;
    item.id = edited;
    item.title = "Print run";
    item.updatedAt = now;
    snapshot.workItems[edited] = item;
    Blocker blocker;
    blocker.kind = BlockerKind::dependency;
    blocker.reason = "Paper delivery";
    snapshot.blockers[edited] = blocker;
    for (int i = 0; i < assumptionCount; ++i) {
        Assumption assumption;
        assumption.id = AssumptionID("assumption." + std::to_string(i));
        assumption.title = "Assumption " + std::to_string(i);
        assumption.createdAt = now;
        assumption.linkedWorkItemIDs = {edited};
        assumption.affectedPersonIDs = {PersonID("person." + std::to_string(i % rosterSize))};
        snapshot.assumptions[assumption.id] = assumption;
    }
    return snapshot;
}

}  // namespace dovede::bench
