// Which views repaint on which observed field. Every field has its row, so a new field
// fails here until someone decides which views show it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/stores/WorkspaceViewFields.hpp"

namespace dovede {
namespace workspace_view_fields_tests {

using F = WorkspaceStoreField;

// The views a row names: b board and focus lists, h heads-up, s sidebar, i task inspector,
// w window.
const std::map<F, std::string> viewsByField = {
    {F::snapshot, "bhsiw"},
    {F::projects, "bhsiw"},
    {F::activeProjectID, "bhsiw"},
    {F::agentProviderFilter, ""},
    {F::taskSurfaceKind, "iw"},
    {F::selectedAgentTaskID, ""},
    {F::agentBoardAcquiredProjectID, ""},
    {F::agentReportsSyncedAt, ""},
    {F::agentDoneWindow, "w"},
    {F::agentConnections, ""},
    {F::agentConnectionsLoadState, ""},
    {F::agentReportingStates, ""},
    {F::agentBoardScopeGeneration, ""},
    {F::requestedHeadsUpRowID, "h"},
    {F::selectedNavigation, "hsiw"},
    {F::selectedItemID, "bi"},
    {F::selectedAssumptionID, "hi"},
    {F::isCreatingTask, "iw"},
    {F::creationLane, "i"},
    {F::pendingUnblockingConfirmation, "iw"},
    {F::presentedSheets, "w"},
    {F::displayMode, "iw"},
    {F::lastError, "iw"},
    {F::sharedProjectBindings, "bhsiw"},
    {F::sharedWorkspaces, "bhsiw"},
    {F::isSharedWorkspaceWorking, "biw"},
    {F::sharedTaskOwners, "bhsiw"},
    {F::remoteAttachmentDownloadFailures, "i"},
    {F::attachmentUploadProgressByWorkItem, "i"},
    {F::projectionNow, "bhsiw"},
    {F::projectionTimeZone, "bhsiw"},
    {F::projectionLocale, "bhsiw"},
    {F::expandedTaskEditorRequest, "i"},
    {F::canUndoLastDelete, "iw"},
    {F::undoDeleteRevision, "i"},
    {F::pendingCompletedDeletionState, "bi"},
    {F::loadedAccountEmail, "bhsiw"},
    {F::sharedEdits, "bi"},
    {F::pendingInvitations, "w"},
    {F::sharedNotifications, "w"},
    {F::syncStatus, "w"},
    {F::sharedEditHandBacks, "iw"},
    {F::teamsState, "bhsiw"},
    {F::sharedCachedEventCounts, "w"},
    {F::worldModelMomentumState, ""},
    {F::worldModelExport, ""},
};

TEST(WorkspaceViewFieldsTest, EveryFieldRepaintsExactlyTheViewsItsRowNames) {
    struct View {
        char letter;
        const char* name;
        WorkspaceStoreFieldSet fields;
    };
    const std::vector<View> views = {
        {'b', "board", WorkspaceViewFields::board()},   {'b', "focus lists", WorkspaceViewFields::focusLists()},
        {'h', "heads-up", WorkspaceViewFields::headsUp()}, {'s', "sidebar", WorkspaceViewFields::sidebar()},
        {'i', "task inspector", WorkspaceViewFields::taskInspector()}, {'w', "window", WorkspaceViewFields::window()},
    };
    for (std::size_t index = 0; index < workspaceStoreFieldCount; ++index) {
        const auto field = static_cast<F>(index);
        SCOPED_TRACE("field " + std::to_string(index));
        const auto row = viewsByField.find(field);
        ASSERT_NE(row, viewsByField.end()) << "a new field: name the views that show it in this table and in "
                                              "WorkspaceViewFields";
        for (const auto& view : views) {
            const bool named = row->second.find(view.letter) != std::string::npos;
            EXPECT_EQ(view.fields.contains(field), named) << view.name;
        }
    }
}

}  // namespace workspace_view_fields_tests
}  // namespace dovede
