// Which views repaint on which observed field. Every field has its row, so a new field
// fails here until someone decides which views show it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/stores/WorkspaceViewFields.hpp"

namespace dovede {
namespace workspace_view_fields_tests {

using F = WorkspaceStoreField;

// The views a row names: b board, f focus lists, h heads-up, s sidebar, i task inspector,
// w window, v Vizaduze, m meetings, a the Agents board.
const std::map<F, std::string> viewsByField = {
    {F::snapshot, "bfhsiwvma"},
    {F::projects, "bfhsiwvma"},
    {F::activeProjectID, "bfhsiwvma"},
    {F::agentProviderFilter, "a"},
    {F::taskSurfaceKind, "iw"},
    {F::selectedAgentTaskID, "a"},
    {F::agentBoardAcquiredProjectID, "a"},
    {F::agentReportsSyncedAt, "a"},
    {F::agentDoneWindow, "wa"},
    {F::agentConnections, ""},
    {F::agentConnectionsLoadState, ""},
    {F::agentReportingStates, ""},
    {F::agentBoardScopeGeneration, "a"},
    {F::requestedHeadsUpRowID, "h"},
    {F::selectedNavigation, "hsiw"},
    {F::selectedItemID, "bfi"},
    {F::selectedAssumptionID, "hi"},
    {F::isCreatingTask, "iw"},
    {F::creationLane, "i"},
    {F::pendingUnblockingConfirmation, "iw"},
    {F::presentedSheets, "w"},
    {F::displayMode, "iw"},
    {F::lastError, "iw"},
    {F::sharedProjectBindings, "bfhsiwvma"},
    {F::sharedWorkspaces, "bfhsiwvma"},
    {F::isSharedWorkspaceWorking, "bfiw"},
    {F::sharedTaskOwners, "bfhsiwvma"},
    {F::remoteAttachmentDownloadFailures, "i"},
    {F::attachmentUploadProgressByWorkItem, "i"},
    {F::projectionNow, "bfhsiwvma"},
    {F::projectionTimeZone, "bfhsiwvma"},
    {F::projectionLocale, "bfhsiwvma"},
    {F::expandedTaskEditorRequest, "i"},
    {F::canUndoLastDelete, "iw"},
    {F::undoDeleteRevision, "i"},
    {F::pendingCompletedDeletionState, "bfi"},
    {F::loadedAccountEmail, "bfhsiwvma"},
    {F::sharedEdits, "bfi"},
    {F::pendingInvitations, "sw"},
    {F::sharedNotifications, "w"},
    {F::syncStatus, "wa"},
    {F::sharedEditHandBacks, "hiw"},
    {F::teamsState, "bfhsiwvma"},
    {F::sharedCachedEventCounts, "w"},
    {F::worldModelMomentumState, "vm"},
    {F::timeAway, "v"},
    {F::importSessionState, ""},
    {F::worldModelExport, ""},
    {F::introductionCoachStep, ""},
    {F::introductionCoachStory, "b"},
    {F::introductionCoachDraft, ""},
};

// The check runs both ways: a view that contains a field its row leaves out fails just like one
// that lacks a field its row names. For creationLane, whose row is "i", the task inspector must
// contain the field and the other eight views must not.
TEST(WorkspaceViewFieldsTest, EveryFieldRepaintsExactlyTheViewsItsRowNames) {
    struct View {
        // Ties a view to the table: it has to be the same character that the rows use.
        char letter;
        const char* name;
        WorkspaceStoreFieldSet fields;
    };
    // Rows are read only through the letters listed here, so a new view needs an entry in this
    // list as well as its letter in the rows.
    const std::vector<View> views = {
        {'b', "board", WorkspaceViewFields::board()},   {'f', "focus lists", WorkspaceViewFields::focusLists()},
        {'h', "heads-up", WorkspaceViewFields::headsUp()}, {'s', "sidebar", WorkspaceViewFields::sidebar()},
        {'i', "task inspector", WorkspaceViewFields::taskInspector()}, {'w', "window", WorkspaceViewFields::window()},
        {'v', "Vizaduze", WorkspaceViewFields::momentum()}, {'m', "meetings", WorkspaceViewFields::meetings()},
        {'a', "Agents board", WorkspaceViewFields::agentsBoard()},
    };
    // Counting through the enum, not the table, is what brings a field without a row to light. It
    // relies on the field values running from 0 without gaps up to the count.
    for (std::size_t index = 0; index < workspaceStoreFieldCount; ++index) {
        const auto field = static_cast<F>(index);
        SCOPED_TRACE("field " + std::to_string(index));
        const auto row = viewsByField.find(field);
        // This has to be an ASSERT, because the loop below dereferences the iterator. It ends the
        // test at the first field without a row, while the EXPECT below lets the remaining
        // mismatches be reported too.
        ASSERT_NE(row, viewsByField.end()) << "a new field: name the views that show it in this table and in "
                                              "WorkspaceViewFields";
        for (const auto& view : views) {
            // An empty row gives false for each letter, so a field such as agentConnections must
            // be absent from all nine views.
            const bool named = row->second.find(view.letter) != std::string::npos;
            EXPECT_EQ(view.fields.contains(field), named) << view.name;
        }
    }
}

}  // namespace workspace_view_fields_tests
}  // namespace dovede
