/*
 * Builds small workspaces and checks what the task inspector would show of them: people pills and
 * assumption rows, then the blocker kind menu. The add helpers store each record in a
 * WorkspaceSnapshot under its own id, and a test hands that snapshot with a WorkItem to
 * TaskRelationshipsProjection::make. People are reached through the ids on the item, while
 * assumptions point back at the item by its id. The menu test needs no snapshot, just an optional
 * selection.
 */
#include <gtest/gtest.h>

#include "core/projections/blockers/BlockerKindMenuPresentation.hpp"
#include "core/projections/inspector/TaskRelationshipsProjection.hpp"

namespace dovede {
namespace task_relationships_projection_tests {

using Pill = TaskRelationshipsPresentation::PersonPill;
using Row = TaskRelationshipsPresentation::AssumptionRow;

const WorkItemID taskID("work.task");

void addPerson(WorkspaceSnapshot& snapshot, const char* id, const char* name, const char* role) {
    Person person;
    person.id = PersonID(id);
    person.name = name;
    person.role = role;
    snapshot.people[person.id] = person;
}

// Links to taskID unless told otherwise, so a test names the links just for an assumption that
// belongs to another task.
void addAssumption(WorkspaceSnapshot& snapshot, const char* id, double createdAt, AssumptionState state,
                   std::vector<WorkItemID> links = {taskID}) {
    Assumption assumption;
    assumption.id = AssumptionID(id);
    assumption.title = std::string("Title of ") + id;
    assumption.createdAt = Instant::fromReferenceSeconds(createdAt);
    assumption.linkedWorkItemIDs = std::move(links);
    assumption.state = std::move(state);
    snapshot.assumptions[assumption.id] = assumption;
}

TEST(TaskRelationshipsProjection, PeopleInTheTasksOrderWithTheirRoles) {
    WorkspaceSnapshot snapshot;
    addPerson(snapshot, "person.ana", "Ana", "Design");
    addPerson(snapshot, "person.bo", "Bo", "");
    WorkItem item;
    item.id = taskID;
    // Bo comes before Ana, against both id order and the order they were added, so sorting the
    // people would fail here. "person.gone" has no record in the snapshot and must be dropped
    // without leaving a gap.
    item.affectedPersonIDs = {PersonID("person.bo"), PersonID("person.gone"), PersonID("person.ana")};

    const auto presentation = TaskRelationshipsProjection::make(snapshot, item);
    // U+2068 and U+2069 isolate the name's text direction, so a right-to-left name cannot reorder
    // the separator and role after it.
    EXPECT_EQ(presentation.people, (std::vector<Pill>{{PersonID("person.bo"), "\u2068Bo\u2069 \u00B7 "},
                                                      {PersonID("person.ana"), "\u2068Ana\u2069 \u00B7 Design"}}));
    item.affectedPersonIDs = {PersonID("person.gone")};
    EXPECT_TRUE(TaskRelationshipsProjection::make(snapshot, item).people.empty());
}

TEST(TaskRelationshipsProjection, OnlyOpenLinkedAssumptionsNewestFirst) {
    WorkspaceSnapshot snapshot;
    // Both assumptions dated 100 test the tie: b is added first, yet a must come first, by id. The
    // three dated 300 are newer than the expected rows, so any that slipped past the state or link
    // filter would lead the list.
    addAssumption(snapshot, "assumption.b", 100, AssumptionState::operating());
    addAssumption(snapshot, "assumption.a", 100, AssumptionState::challenged(ChallengeType::hard));
    addAssumption(snapshot, "assumption.new", 200, AssumptionState::escalated(ChallengeType::coordination));
    addAssumption(snapshot, "assumption.resolved", 300, AssumptionState::resolved(AssumptionResolutionOutcome::kept));
    addAssumption(snapshot, "assumption.expired", 300, AssumptionState::expired());
    addAssumption(snapshot, "assumption.elsewhere", 300, AssumptionState::operating(), {WorkItemID("work.other")});
    WorkItem item;
    item.id = taskID;

    std::vector<std::string> ids;
    for (const Row& row : TaskRelationshipsProjection::make(snapshot, item).assumptions) ids.push_back(row.id.rawValue);
    EXPECT_EQ(ids, (std::vector<std::string>{"assumption.new", "assumption.a", "assumption.b"}));
    const auto first = TaskRelationshipsProjection::make(snapshot, item).assumptions.front();
    EXPECT_EQ(first.title, "Title of assumption.new");
    // Compared with the state's own title() instead of a literal, so rewording a state does not
    // break this test.
    EXPECT_EQ(first.stateTitle, AssumptionState::escalated(ChallengeType::coordination).title());

    WorkspaceSnapshot closedOnly;
    addAssumption(closedOnly, "assumption.resolved", 300, AssumptionState::resolved(AssumptionResolutionOutcome::kept));
    EXPECT_TRUE(TaskRelationshipsProjection::make(closedOnly, item).assumptions.empty());
}

TEST(BlockerKindMenuPresentation, NoneThenTheKindsWithOneCheckmark) {
    struct Case {
        std::optional<BlockerKind> selection;
        const char* face;
        // Index of the checked row; "None" takes row 0, so the kinds start at 1.
        std::size_t checked;
    };
    const std::vector<Case> cases{
        {std::nullopt, "None", 0},
        {BlockerKind::dependency, "Dependency", 1},
        {BlockerKind::decision, "Decision Needed", 2},
        {BlockerKind::meeting, "Meeting Required", 3},
        {BlockerKind::review, "Review", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(BlockerKindMenuPresentation::faceTitle(c.selection), c.face);
        const auto items = BlockerKindMenuPresentation::items(c.selection);
        // Must stop the test on a mismatch, because the loop below indexes titles, which holds
        // five entries, by the size of items.
        ASSERT_EQ(items.size(), 5u);
        const std::vector<std::string> titles{"None", "Dependency", "Decision Needed", "Meeting Required", "Review"};
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].title, titles[i]);
            EXPECT_EQ(items[i].isSelected, i == c.checked);
        }
        EXPECT_EQ(items[0].kind, std::nullopt);
        EXPECT_EQ(items[c.checked].kind, c.selection);
    }
}

}  // namespace task_relationships_projection_tests
}  // namespace dovede
