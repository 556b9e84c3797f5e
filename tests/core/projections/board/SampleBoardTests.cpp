/*
 * Runs the sample workspace through the board projections and compares the results with the
 * snapshot they came from. Each card must sit in the lane of its task's status and equal the card
 * projected for that task alone. The same fixed instant serves the snapshot and both projections,
 * so time cannot make them differ.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/reducers/SampleWorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceSnapshotReplay.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"

namespace dovede {
namespace sample_board_tests {

const Instant now = SampleWorkspaceFactory::referenceNow;

// The sample workspace, reduced from its events, projected as a person would see it.
TEST(SampleBoard, EveryTaskOnceAndIndexedCardsEqualScannedCards) {
    const WorkspaceSnapshot snapshot = SampleWorkspaceFactory::makeSnapshot(now);
    ASSERT_FALSE(snapshot.workItems.empty());
    const auto columns = ProjectionFactory::boardColumns(snapshot, now);
    ASSERT_EQ(columns.size(), 3u);
    // A multiset keeps repeats, so a task shown twice raises the count.
    std::multiset<std::string> shown;
    for (const auto& column : columns) {
        for (const auto& card : column.items()) {
            SCOPED_TRACE(card.id.rawValue);
            shown.insert(card.id.rawValue);
            // A card whose identifier has no task makes at() throw, which fails the test.
            const WorkItem& item = snapshot.workItems.at(card.id);
            EXPECT_EQ(lane(item.status), column.id);
            EXPECT_EQ(card, ProjectionFactory::cardProjection(item, snapshot, now));
            EXPECT_FALSE(card.provenance.sourceEventIDs.empty());
        }
    }
    // Equal totals alone could hide one task missing and another doubled; the comparison with a
    // set rules that out.
    EXPECT_EQ(shown.size(), snapshot.workItems.size());
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
    for (const auto& [id, item] : snapshot.workItems) {
        SCOPED_TRACE(id.rawValue);
        EXPECT_TRUE(ProjectionFactory::taskDetail(id, snapshot));
    }
    // The whole history replays to the same state.
    EXPECT_EQ(replayedThrough(snapshot, analysisDate(snapshot)).workItems, snapshot.workItems);
}

}  // namespace sample_board_tests
}  // namespace dovede
