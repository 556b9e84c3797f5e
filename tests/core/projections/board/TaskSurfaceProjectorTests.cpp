/*
 * Checks how the projector sorts a project's tasks onto the board, into the personal list and into
 * the selectable set, and how it counts the tasks free to take. A shared fixture gives the rules
 * tasks with telling names, and the tests vary the board mode, viewer and responsibility map
 * around it. Results pass through idsOf, which turns hashed containers into ordered string sets,
 * so comparisons don't depend on hash order and failures print names. The last test builds
 * per-task facts from the same inputs and holds membership() to what project() answered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/models/workspace/WorkItem.hpp"
#include "core/projections/board/TaskSurfaceProjector.hpp"

namespace dovede {
namespace task_surface_projector_tests {

using C = CountedResponsibility;
using IDs = std::set<std::string>;

// The parse result is dereferenced unchecked, so the literal must stay a well-formed UUID.
const UUID viewer = *UUID::parse("00000000-0000-0000-0000-000000000001");
const UUID teammate = *UUID::parse("00000000-0000-0000-0000-000000000002");

WorkItem item(const char* id, WorkStatus status = WorkStatus::backlog) {
    WorkItem out;
    out.id = WorkItemID(id);
    out.title = id;
    out.status = status;
    return out;
}

// Reads entry.first, so it fits containers of key and value pairs. An unordered_set of ids goes to
// the overload below, which wins over the template because it is an equally exact non-template
// match.
template <typename Map>
IDs idsOf(const Map& map) {
    IDs out;
    for (const auto& entry : map) out.insert(entry.first.rawValue);
    return out;
}
IDs idsOf(const std::unordered_set<WorkItemID>& set) {
    IDs out;
    for (const auto& id : set) out.insert(id.rawValue);
    return out;
}

std::unordered_set<WorkItemID> set(std::initializer_list<const char*> ids) {
    std::unordered_set<WorkItemID> out;
    for (const char* id : ids) out.insert(WorkItemID(id));
    return out;
}

// Tasks: mine (claimed by viewer), theirs (claimed by teammate), open (unclaimed),
// lapsed (open, claimant gone), doneOpen (complete, unclaimed), noEntry (not folded),
// context and trackedContext (context only), pending (awaiting a clear), agent (excluded).
TaskSurfaceInput input(std::optional<ProjectBoardMode> mode) {
    TaskSurfaceInput in;
    in.boardMode = mode;
    in.currentAuthUserID = viewer;
    for (auto it : {item("mine"), item("theirs"), item("open"), item("lapsed"), item("doneOpen", WorkStatus::complete),
                    item("noEntry"), item("context"), item("trackedContext"), item("pending", WorkStatus::complete),
                    item("agent")}) {
        in.taskStatuses.emplace(it.id, it.status);
    }
    // noEntry is left out on purpose: it has a status but no responsibility, which is how a task
    // looks before its claims are folded.
    in.responsibilities = {
        {WorkItemID("mine"), C::claimed(viewer)},
        {WorkItemID("theirs"), C::claimed(teammate)},
        {WorkItemID("open"), C::unclaimed()},
        {WorkItemID("lapsed"), C::lapsed(teammate)},
        {WorkItemID("doneOpen"), C::unclaimed()},
        {WorkItemID("context"), C::claimed(teammate)},
        {WorkItemID("trackedContext"), C::claimed(viewer)},
        {WorkItemID("pending"), C::claimed(viewer)},
        {WorkItemID("agent"), C::claimed(viewer)},
    };
    // pending is also claimed by the viewer and listed as tracked context, so its absence from the
    // expected sets shows that the awaited deletion outranks both.
    in.pendingCompletedDeletion = set({"pending"});
    in.contextOnlyItemIDs = set({"context", "trackedContext", "pending"});
    // open is tracked without being context-only. On the personal board it stays hidden, so
    // tracking alone doesn't admit a task there.
    in.trackedContextItemIDs = set({"trackedContext", "pending", "agent", "open"});
    // agent is claimed by the viewer and tracked, yet exclusion removes it from the expected sets
    // in all modes.
    in.excludedItemIDs = set({"agent"});
    return in;
}

TEST(TaskSurfaceProjector, OutputsPerKindOfProject) {
    struct Case {
        const char* name;
        TaskSurfaceInput in;
        IDs board;
        IDs personal;
        IDs selectable;
        std::int64_t available;
    };
    // The ten fixture tasks minus pending and agent. A collective board shows context tasks even
    // when they are untracked, unlike the local project, which drops context.
    const IDs allVisible{"mine", "theirs", "open", "lapsed", "doneOpen", "noEntry", "context", "trackedContext"};
    auto personalNoViewer = input(ProjectBoardMode::personal);
    personalNoViewer.currentAuthUserID.reset();
    auto collectiveUnfolded = input(ProjectBoardMode::collective);
    // Without responsibilities a collective board still shows its tasks, but none can be
    // attributed to the viewer or counted as available.
    collectiveUnfolded.responsibilities.clear();

    // The available count of 2 on the collective board is open plus lapsed. doneOpen is unclaimed
    // but complete, and noEntry has no known claim state, so neither counts. The other modes give
    // 0 although the same unclaimed tasks are present. Without a viewer, the personal board keeps
    // trackedContext on the board but not in the personal list.
    const Case cases[] = {
        {"local project", input(std::nullopt),
         {"mine", "theirs", "open", "lapsed", "doneOpen", "noEntry", "trackedContext"},
         {"mine", "theirs", "open", "lapsed", "doneOpen", "noEntry"},
         {"mine", "theirs", "open", "lapsed", "doneOpen", "noEntry", "trackedContext"},
         0},
        {"personal board", input(ProjectBoardMode::personal),
         {"mine", "trackedContext"},
         {"mine", "trackedContext"},
         {"mine", "trackedContext"},
         0},
        {"personal board without viewer", personalNoViewer, {"trackedContext"}, {}, {"trackedContext"}, 0},
        {"collective board", input(ProjectBoardMode::collective), allVisible, {"mine", "trackedContext"}, allVisible,
         2},
        {"collective board before the fold", collectiveUnfolded, allVisible, {}, allVisible, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = TaskSurfaceProjector::project(c.in);
        EXPECT_EQ(idsOf(out.boardItemIDs), c.board);
        EXPECT_EQ(idsOf(out.personalItemIDs), c.personal);
        EXPECT_EQ(idsOf(out.selectionEligibleItemIDs), c.selectable);
        EXPECT_EQ(out.availableCount, c.available);
    }
}

TEST(TaskSurfaceProjector, LocalProjectWithoutContextShowsEverything) {
    TaskSurfaceInput in;
    // No viewer and no responsibilities are set: a local project puts both tasks in the personal
    // list without knowing who claimed them, whether or not they are complete.
    in.taskStatuses = {{WorkItemID("a"), WorkStatus::backlog}, {WorkItemID("b"), WorkStatus::complete}};
    in.trackedContextItemIDs = set({"a"});  // tracked but not context: no effect
    const auto out = TaskSurfaceProjector::project(in);
    EXPECT_EQ(idsOf(out.boardItemIDs), (IDs{"a", "b"}));
    EXPECT_EQ(idsOf(out.personalItemIDs), (IDs{"a", "b"}));
    EXPECT_EQ(idsOf(out.selectionEligibleItemIDs), (IDs{"a", "b"}));
    EXPECT_EQ(out.availableCount, 0);
    // Empty input must give the default projection, not a failure.
    EXPECT_EQ(TaskSurfaceProjector::project(TaskSurfaceInput{}), TaskSurfaceProjection{});
}

// The one-task answer must place every task where the whole surface does, for every kind
// of project and viewer, including a task the project does not hold.
TEST(TaskSurfaceProjector, OneTaskIsPlacedWhereTheWholeSurfacePlacesIt) {
    auto personalNoViewer = input(ProjectBoardMode::personal);
    personalNoViewer.currentAuthUserID.reset();
    auto collectiveNoViewer = input(ProjectBoardMode::collective);
    collectiveNoViewer.currentAuthUserID.reset();
    auto collectiveUnfolded = input(ProjectBoardMode::collective);
    collectiveUnfolded.responsibilities.clear();
    auto localNoContext = input(std::nullopt);
    // With the context-only set empty, context and trackedContext become ordinary tasks, while the
    // tracked set still names some of them.
    localNoContext.contextOnlyItemIDs.clear();
    const std::pair<const char*, TaskSurfaceInput> cases[] = {
        {"local project", input(std::nullopt)},
        {"local project without context", localNoContext},
        {"personal board", input(ProjectBoardMode::personal)},
        {"personal board without viewer", personalNoViewer},
        {"collective board", input(ProjectBoardMode::collective)},
        {"collective board without viewer", collectiveNoViewer},
        {"collective board before the fold", collectiveUnfolded},
    };
    for (const auto& [name, in] : cases) {
        const auto surface = TaskSurfaceProjector::project(in);
        // This id has no status entry, so exists is false and the surface holds it nowhere: the
        // expected membership is false for both flags.
        std::vector<WorkItemID> ids{WorkItemID("absent")};
        for (const auto& entry : in.taskStatuses) ids.push_back(entry.first);
        for (const auto& id : ids) {
            SCOPED_TRACE(std::string(name) + ": " + id.rawValue);
            TaskSurfaceItemFacts facts;
            facts.boardMode = in.boardMode;
            facts.currentAuthUserID = in.currentAuthUserID;
            facts.exists = in.taskStatuses.contains(id);
            // A missing entry leaves the responsibility at its default, keeping "not folded yet"
            // distinct from a known unclaimed task.
            if (auto found = in.responsibilities.find(id); found != in.responsibilities.end()) {
                facts.responsibility = found->second;
            }
            facts.pendingCompletedDeletion = in.pendingCompletedDeletion.contains(id);
            facts.contextOnly = in.contextOnlyItemIDs.contains(id);
            facts.trackedContext = in.trackedContextItemIDs.contains(id);
            facts.excluded = in.excludedItemIDs.contains(id);
            const TaskSurfaceMembership expected{surface.boardItemIDs.contains(id), surface.personalItemIDs.contains(id)};
            EXPECT_EQ(TaskSurfaceProjector::membership(facts), expected);
            // Selection follows the board exactly, which is why membership() needs no separate
            // flag for it.
            EXPECT_EQ(expected.onBoard, surface.selectionEligibleItemIDs.contains(id));
        }
    }
}

}  // namespace task_surface_projector_tests
}  // namespace dovede
