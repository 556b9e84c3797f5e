/*
 * Builds small snapshots and checks the rows that MeetingFactualProjectionFactory makes from their
 * meetings. One test looks at a single row: which related tasks are listed, whether some are
 * withheld, and the label that sums this up. The other looks at the whole list, its order and its
 * empty form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/projections/blockers/MeetingFactualProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"

namespace dovede {
namespace meeting_factual_projection_tests {

namespace MFP = MeetingFactualProjectionFactory;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

// The start time defaults to referenceNow, so only the ordering test has to give one. The related
// identifiers keep the order given, because the rows are expected to follow it.
Meeting relatedTo(std::string id, std::vector<std::string> related, Instant startsAt = referenceNow) {
    auto m = testing::snapshots::meeting(std::move(id), "Sync", startsAt);
    for (auto& r : related) m.relatedItemIDs.emplace_back(std::move(r));
    return m;
}

TEST(MeetingFactualRows, VisibleAndPrivateLinkedWork) {
    auto untitled = task("w.untitled", WorkStatus::inMotion);
    untitled.title = "";
    const auto snapshot = SnapshotBuilder()
                              .add(task("w.1", WorkStatus::inMotion, referenceNow, "  Spaced title "))
                              .add(task("w.2", WorkStatus::complete))
                              .add(task("w.3", WorkStatus::backlog))
                              .add(untitled)
                              .build();
    struct Case {
        const char* name;
        std::vector<std::string> related;
        std::vector<MeetingLinkedWork> visible;
        bool hasPrivate;
        const char* label;
    };
    // A related identifier with no task in the snapshot is not dropped silently: it sets
    // hasPrivateLinkedWork. So {"w.1", "w.1", "w.gone"} lists w.1 once and reports private work
    // for w.gone. Titles come through untouched, with outer spaces kept and an empty title still
    // counted as visible. The label is singular for one task and gives no count once private work
    // is involved.
    const std::vector<Case> cases{
        {"no related tasks", {}, {}, false, "No linked tasks"},
        {"held, repeated and missing", {"w.1", "w.1", "w.gone"}, {{WorkItemID("w.1"), "  Spaced title "}}, true,
         "Visible and private linked work"},
        {"only a missing task", {"w.gone"}, {}, true, "Private linked work"},
        {"one held task with an empty title", {"w.untitled"}, {{WorkItemID("w.untitled"), ""}}, false,
         "1 visible linked task"},
        {"three held tasks, in the meeting's order", {"w.3", "w.1", "w.2"},
         {{WorkItemID("w.3"), "Task w.3"}, {WorkItemID("w.1"), "  Spaced title "}, {WorkItemID("w.2"), "Task w.2"}},
         false, "3 visible linked tasks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = MFP::row(relatedTo("m", c.related), snapshot);
        EXPECT_EQ(row.visibleLinkedWork, c.visible);
        EXPECT_EQ(row.hasPrivateLinkedWork, c.hasPrivate);
        EXPECT_EQ(row.linkedWorkLabel(), c.label);
        EXPECT_EQ(row.title, "Sync");
        EXPECT_EQ(row.durationMinutes, 30);
    }
}

TEST(MeetingFactualRows, EveryMeetingEarliestFirstThenByIdentifier) {
    // Meetings are added out of order so that insertion order can't pass. m.a and m.b start
    // together and fall back to the identifier, and the meeting 30 days back shows that past ones
    // are not filtered out.
    const auto snapshot = SnapshotBuilder()
                              .add(relatedTo("m.b", {}, referenceNow))
                              .add(relatedTo("m.a", {}, referenceNow))
                              .add(relatedTo("m.future", {}, referenceNow.addingSeconds(86400)))
                              .add(relatedTo("m.past", {}, referenceNow.addingSeconds(-86400 * 30)))
                              .build();
    std::vector<std::string> ids;
    for (const auto& row : MFP::rows(snapshot)) ids.push_back(row.id.rawValue);
    EXPECT_EQ(ids, (std::vector<std::string>{"m.past", "m.a", "m.b", "m.future"}));
    EXPECT_TRUE(MFP::rows(SnapshotBuilder().build()).empty());
}

}  // namespace meeting_factual_projection_tests
}  // namespace dovede
