/*
 * Checks how the task inspector picks its mode and which texts go with it. Four flags are reduced
 * to one mode, and the header, tooltip, sheet title and footer are then looked up from that mode.
 * Two inputs add to it: the empty state supplies the header texts when no task is selected, and a
 * hold on the blocker's Who replaces the usual footer of an edit.
 */
#include <gtest/gtest.h>

#include "core/projections/inspector/TaskInspectorPresentation.hpp"

namespace dovede {
namespace task_inspector_presentation_tests {

namespace P = TaskInspectorPresentation;

// The flags may overlap, so their order matters. Creating is decided first, and context-only comes
// before editable: a task with both flags set must open as contextOnly, or the viewer would be
// offered an editor for a teammate's work. Read-only is what remains when a selected task meets
// neither rule.
TEST(TaskInspectorPresentation, TheFirstRuleThatHoldsDecidesTheMode) {
    struct Case {
        const char* name;
        bool creating, selected, contextOnly, mayEdit;
        TaskInspectorMode expected;
    };
    const Case cases[] = {
        {"creating wins over a selected editable task", true, true, false, true, TaskInspectorMode::create},
        {"creating wins over nothing selected", true, false, false, false, TaskInspectorMode::create},
        {"nothing selected", false, false, false, false, TaskInspectorMode::empty},
        {"context-only wins over editable", false, true, true, true, TaskInspectorMode::contextOnly},
        {"editable", false, true, false, true, TaskInspectorMode::edit},
        {"neither context-only nor editable", false, true, false, false, TaskInspectorMode::readOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(P::mode(c.creating, c.selected, c.contextOnly, c.mayEdit), c.expected);
    }
}

TEST(TaskInspectorPresentation, TheEmptyStateInvitesTheFirstTaskOnlyOnAnEmptyBoard) {
    // False stands for a board without tasks and true for one that has some. Both states carry the
    // same "New task" label, so a task can be started from either.
    EXPECT_EQ(P::emptyState(false),
              (TaskInspectorEmptyState{"Create task", "Nothing on the board yet.", "Add the first task",
                                       "It starts in Backlog, and you can move it as the work moves.",
                                       "square.and.pencil", "New task"}));
    EXPECT_EQ(P::emptyState(true),
              (TaskInspectorEmptyState{"Selected task",
                                       "Keep the task, linked people, and operating assumptions visible.",
                                       "No task selected", "Pick a task on the board to see its people and assumptions.",
                                       "tray", "New task"}));
}

TEST(TaskInspectorPresentation, HeaderTextsFollowTheMode) {
    // The empty board's state is used because its title, "Create task", differs from the "Selected
    // task" of the other modes. The empty row can therefore pass only if the header reads the
    // state it is given.
    const auto emptyBoard = std::optional(P::emptyState(false));
    struct Case {
        TaskInspectorMode mode;
        std::optional<TaskInspectorEmptyState> empty;
        const char* title;
        const char* detail;
        const char* tooltip;
        const char* sheetTitle;
    };
    const char* keep = "Keep the task, linked people, and operating assumptions visible.";
    const Case cases[] = {
        {TaskInspectorMode::create, std::nullopt, "Create task", "Fill this in and add it directly to the board.",
         "Expand task editor", "Create task"},
        {TaskInspectorMode::empty, emptyBoard, "Create task", "Nothing on the board yet.", "Expand selected task",
         "Selected task"},
        {TaskInspectorMode::contextOnly, std::nullopt, "Selected task",
         "Follow this teammate task without changing their work.", "Expand selected task", "Selected task"},
        {TaskInspectorMode::edit, std::nullopt, "Selected task", keep, "Expand selected task", "Selected task"},
        {TaskInspectorMode::readOnly, std::nullopt, "Selected task", keep, "Expand selected task", "Selected task"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(P::headerTitle(c.mode, c.empty), c.title);
        EXPECT_EQ(P::headerDetail(c.mode, c.empty), c.detail);
        EXPECT_EQ(P::expandTooltip(c.mode), c.tooltip);
        // The sheet title depends on the mode alone. In the empty row the header says "Create
        // task" while the sheet still says "Selected task".
        EXPECT_EQ(P::expandedSheetTitle(c.mode), c.sheetTitle);
    }
}

// The second argument says that an edit is still unsent. It switches the note in edit mode, while
// create mode keeps its own note even with the flag set.
TEST(TaskInspectorPresentation, TheFooterSaysWhetherAnEditIsStillUnsent) {
    EXPECT_EQ(P::footerNote(TaskInspectorMode::create, true), "New tasks append events and appear on the board.");
    EXPECT_EQ(P::footerNote(TaskInspectorMode::edit, false), "Changes autosave as you type.");
    EXPECT_EQ(P::footerNote(TaskInspectorMode::edit, true), "Not shared yet — sends when you pause or click away.");
    // A Who that went nowhere is never said to be autosaved.
    EXPECT_EQ(P::footerNote(TaskInspectorMode::edit, false, BlockerWhoHold::refused),
              "The Who is not saved until it names one member.");
    // The hold outranks the unsent flag: refused gives the same sentence with the flag true here
    // as with false above. Otherwise the footer could promise autosave for a name that was not
    // stored.
    EXPECT_EQ(P::footerNote(TaskInspectorMode::edit, true, BlockerWhoHold::refused),
              "The Who is not saved until it names one member.");
    // A kept name a member took since waits for the person's choice; a Who picked while What
    // is blank waits for What.
    EXPECT_EQ(P::footerNote(TaskInspectorMode::edit, true, BlockerWhoHold::offered),
              "The Who is not saved until you choose the member.");
    EXPECT_EQ(P::footerNote(TaskInspectorMode::edit, false, BlockerWhoHold::awaitingWhat),
              "The Who is saved once What says what is needed.");
}

}  // namespace task_inspector_presentation_tests
}  // namespace dovede
