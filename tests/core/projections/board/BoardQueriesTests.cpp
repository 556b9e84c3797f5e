#include <gtest/gtest.h>

#include "core/projections/board/BoardQueries.hpp"
#include "support/StoreTestSupport.hpp"

namespace dovede {
namespace board_queries_tests {

using testing::SnapshotBuilder;

const ProjectID boardQueriesProject("project.board");

std::optional<WorkItemCardProjection> cardOf(const std::vector<BoardColumnProjection>& columns, const std::string& id) {
    for (const auto& column : columns) {
        for (const auto& card : column.items()) {
            if (card.id.rawValue == id) return card;
        }
    }
    return std::nullopt;
}

SharedEditDraft draft(const ProjectID& project, std::optional<std::pair<bool, bool>> touched) {
    SharedEditDraft made;
    made.itemID = WorkItemID("work.a");
    made.projectID = project;
    if (touched) {
        SharedEditDraft::Text text;
        text.title = "Staged title";
        text.summary = "Staged summary";
        text.titleTouched = touched->first;
        text.summaryTouched = touched->second;
        made.text = text;
    }
    return made;
}

TEST(BoardQueries, StagedEditsShowOnTheActiveProjectsCardsOnlyAndOnlyWhereTouched) {
    struct Case {
        const char* name;
        SharedEditDraft edit;
        std::string title;
        std::string summary;
    };
    WorkItem task = testing::item("work.a");
    task.summary = "Kept summary";
    const std::vector<Case> cases = {
        {"both touched", draft(boardQueriesProject, std::pair{true, true}), "Staged title", "Staged summary"},
        {"title only", draft(boardQueriesProject, std::pair{true, false}), "Staged title", "Kept summary"},
        {"another project's draft", draft(ProjectID("project.other"), std::pair{true, true}), task.title,
         "Kept summary"},
        {"a draft without text", draft(boardQueriesProject, std::nullopt), task.title, "Kept summary"},
    };
    const WorkspaceSnapshot snapshot = SnapshotBuilder{}.with(task).build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto columns = BoardQueries::columns(snapshot, testing::at(0), {task.id}, {{task.id, c.edit}},
                                                   boardQueriesProject);
        const auto card = cardOf(columns, "work.a");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->title, c.title);
        EXPECT_EQ(card->summary, c.summary);
        EXPECT_EQ(snapshot.workItems.at(task.id).title, task.title);
    }
}

TEST(BoardQueries, OnlyTheShownTasksStandInTheLanes) {
    const WorkspaceSnapshot snapshot =
        SnapshotBuilder{}.with(testing::item("work.shown")).with(testing::item("work.hidden")).build();
    const auto columns = BoardQueries::columns(snapshot, testing::at(0), {WorkItemID("work.shown")}, {},
                                               boardQueriesProject);
    EXPECT_TRUE(cardOf(columns, "work.shown"));
    EXPECT_FALSE(cardOf(columns, "work.hidden"));
}

TEST(BoardQueries, AgentTasksLeaveTheSurfaceOnlyWhenTheyHaveTheirOwn) {
    const WorkspaceSnapshot snapshot =
        SnapshotBuilder{}.with(testing::item("work.human")).with(testing::item("work.agent")).agentWork("work.agent")
            .build();
    EXPECT_EQ(BoardQueries::agentSurfaceItemIDs(snapshot, true),
              std::unordered_set<WorkItemID>{WorkItemID("work.agent")});
    EXPECT_TRUE(BoardQueries::agentSurfaceItemIDs(snapshot, false).empty());
}

}  // namespace board_queries_tests
}  // namespace dovede
