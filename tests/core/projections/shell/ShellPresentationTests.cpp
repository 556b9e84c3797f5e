/*
 * Checks the rules that shape the application's shell: window and pane geometry, reactions to
 * phase changes, acceptance of consent links, menu items, and the wording of headers and pickers.
 * Most tests walk a table of cases, feed each row's inputs to a function and compare the result
 * with the row's expected values, with a trace naming the row that failed. The menu tests fill a
 * MenuModelInputs, build the whole item list from it and look items up by command. Expected texts
 * are spelled out in full, so a change of wording or shortcut has to be made here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/models/connections/AgentConsentLink.hpp"
#include "core/projections/shell/ConsentLinkPolicy.hpp"
#include "core/projections/shell/MenuModel.hpp"
#include "core/projections/shell/ScenePhasePolicy.hpp"
#include "core/projections/shell/ShellLayout.hpp"
#include "core/projections/shell/ShellPickerPresentation.hpp"
#include "core/projections/shell/WorkspaceHeaderPresentation.hpp"

namespace dovede {
namespace shell_presentation_tests {

// The first window shows the three lanes beside the sidebar and the inspector when the
// screen has room, and the compact size otherwise; never more than the screen's room.
TEST(ShellLayout, TheFirstWindowFitsTheBoardWhenTheScreenHasRoom) {
    // Width alone picks the preferred size: from 1504 up it is 1504 by 900, below that 1280 by
    // 820. Each side is then cut to the available room but not below 980 by 680, so 900 by 600
    // still gives the least size. Zero by zero means no screen is known and leaves the compact
    // size uncut.
    struct Case {
        const char* name;
        double availableWidth;
        double availableHeight;
        WindowSize size;
    };
    const Case cases[] = {
        {"full HD", 1920, 1050, {1504, 900}},
        {"exactly wide enough", 1504, 1000, {1504, 900}},
        {"short but wide", 1600, 700, {1504, 700}},
        {"one point short", 1503, 1000, {1280, 820}},
        {"small laptop", 1366, 740, {1280, 740}},
        {"1280 by 800 less a panel", 1280, 773, {1280, 773}},
        {"narrower than the compact size", 1100, 900, {1100, 820}},
        {"smaller than the least window", 900, 600, {980, 680}},
        {"no screen", 0, 0, {1280, 820}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellLayout::initialWindowSize(c.availableWidth, c.availableHeight), c.size);
    }
}

// The first window with its frame stays inside the screen's room for windows: a title bar
// takes its height from the content rather than pushing the bottom off the screen.
TEST(ShellLayout, FirstWindowFitsTheRoomWithItsFrame) {
    // Margins are left, top, right, bottom, and the expected rectangle is the content without
    // them. Content and margins are centred together: for 1400 by 900 with margins 2, 30, 2, 2 the
    // outer size is 1284 by 852, leaving 58 and 24 before it, so the content starts at 60, 54. In
    // the top panel case the vertical result of 116.5 becomes 116.
    struct Case {
        const char* name;
        ScreenRect available;
        FrameMargins frame;
        ScreenRect content;
    };
    const Case cases[] = {
        {"1280 by 800 under a 40-point title bar", {0, 0, 1280, 800}, {0, 40, 0, 0}, {0, 40, 1280, 760}},
        {"no frame, room for the compact size", {0, 0, 1366, 900}, {}, {43, 40, 1280, 820}},
        {"compact size fits with its frame", {0, 0, 1400, 900}, {2, 30, 2, 2}, {60, 54, 1280, 820}},
        {"wide screen under a top panel", {0, 30, 1920, 1050}, {1, 24, 1, 1}, {208, 116, 1504, 900}},
        {"smaller than the least window keeps the title bar on screen", {0, 0, 900, 600}, {0, 30, 0, 0},
         {0, 30, 980, 680}},
        {"second screen to the right", {1920, 0, 1280, 1024}, {0, 40, 0, 0}, {1920, 122, 1280, 820}},
    };
    // When the window is larger than the room, centring would give a negative offset; the 900 by
    // 600 case expects the outer corner at the screen's own origin instead, which leaves the title
    // bar reachable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShellLayout::firstWindowGeometry(c.available, c.frame), c.content);
    }
}

TEST(ShellLayout, GuttersShellWidthAndHeight) {
    // The shell takes the width less two gutters, between 0 and 1680, and the height less 68, not
    // below 0. It is centred, but never starts left of its gutter: 1799 wide gives (1799 - 1680) /
    // 2 = 59.5, while 10 wide gives 12 rather than 5.
    struct Case {
        double width;
        double height;
        double gutter;
        double x;
        double shellWidth;
        double shellHeight;
    };
    const Case cases[] = {
        {1000, 820, 12, 12, 976, 752},
        {1799, 820, 12, 59.5, 1680, 752},
        {1704, 820, 12, 12, 1680, 752},
        // From 1800 the gutters widen.
        {1800, 820, 36, 60, 1680, 752},
        // Wider windows cap the shell and centre it.
        {2400, 60, 36, 360, 1680, 0},
        {1280, 68, 12, 12, 1256, 0},
        {1280, 69, 12, 12, 1256, 1},
        {10, 10, 12, 12, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto frame = ShellLayout::frame(c.width, c.height);
        EXPECT_EQ(frame.gutter, c.gutter);
        EXPECT_EQ(frame.x, c.x);
        EXPECT_EQ(frame.y, 4);
        EXPECT_EQ(frame.width, c.shellWidth);
        EXPECT_EQ(frame.height, c.shellHeight);
        EXPECT_EQ(frame.sidebarWidth, 196);
        EXPECT_EQ(frame.mainX, c.x + 196 + 18);
        // The sidebar's 196 and the gap of 18 make the 214 taken from the main pane. A shell
        // narrower than that leaves it zero width, not a negative one.
        EXPECT_EQ(frame.mainWidth, std::max(c.shellWidth - 214, 0.0));
    }
}

TEST(ScenePhasePolicy, Reactions) {
    using P = ScenePhase;
    using R = ScenePhaseReaction;
    // The reaction depends mostly on the phase entered, resigning on the phase left. Going from
    // inactive to background therefore exports events without resigning, because the active phase
    // had already ended in an earlier step, while active to background does both.
    struct Case {
        std::optional<P> previous;
        P next;
        R reaction;
        bool resignsActive;
    };
    const Case cases[] = {
        // The first phase reported starts nothing, whichever it is.
        {std::nullopt, P::active, R::none, false},
        {std::nullopt, P::background, R::none, false},
        {P::inactive, P::active, R::refreshSharedWorkspace, false},
        {P::background, P::active, R::refreshSharedWorkspace, false},
        {P::active, P::background, R::exportWorldModelEvents, true},
        {P::inactive, P::background, R::exportWorldModelEvents, false},
        {P::active, P::inactive, R::none, true},
        {P::background, P::inactive, R::none, false},
        // A repeat of the same phase is no change.
        {P::active, P::active, R::none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.next));
        EXPECT_EQ(ScenePhasePolicy::reaction(c.previous, c.next), c.reaction);
        EXPECT_EQ(ScenePhasePolicy::resignsActive(c.previous, c.next), c.resignsActive);
    }
}

// Contains letters as well as digits, so that the lower-case spelling in the table below is a real
// test of case handling.
constexpr const char* linkID = "0F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E";

TEST(ConsentLinkPolicy, ParsesOnlyStrictConsentLinks) {
    // The scheme and host must match in exact lower case, while the UUID may use either case but
    // needs its hyphens. Even a bare question mark or a trailing slash after a valid id is enough
    // for refusal.
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::string id = linkID;
    const Case cases[] = {
        {"dovede://connect/" + id, true},
        {"dovede://connect/0f5d1d27-8e5b-4f3b-9d5c-6e1a2b3c4d5e", true},
        // Other scheme or host.
        {"https://connect/" + id, false},
        {"DOVEDE://connect/" + id, false},
        {"dovede://Connect/" + id, false},
        {"dovede://disconnect/" + id, false},
        {"dovede:connect/" + id, false},
        // User, password or port.
        {"dovede://me@connect/" + id, false},
        {"dovede://me:pw@connect/" + id, false},
        {"dovede://connect:80/" + id, false},
        // Query or fragment.
        {"dovede://connect/" + id + "?next=https://example.com", false},
        {"dovede://connect/" + id + "#top", false},
        {"dovede://connect/" + id + "?", false},
        // Not one UUID.
        {"dovede://connect/", false},
        {"dovede://connect/not-a-uuid", false},
        {"dovede://connect/" + id + "/", false},
        {"dovede://connect/" + id + "/more", false},
        {"dovede://connect//" + id, false},
        {"dovede://connect/0F5D1D278E5B4F3B9D5C6E1A2B3C4D5E", false},
        {"dovede://connect/%30F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5", false},
        {"dovede://connect/ZF5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto link = ConsentLinkPolicy::receive(std::nullopt, c.url);
        EXPECT_EQ(link.has_value(), c.accepted);
        if (link) {
            // Compares parsed ids rather than text, so the upper-case and lower-case links must
            // both yield the same value.
            EXPECT_EQ(link->id, *UUID::parse(linkID));
        }
    }
}

TEST(ConsentLinkPolicy, OneReviewAtATime) {
    const auto first = AgentConsentLink::parse(std::string("dovede://connect/") + linkID);
    // Stops the test if parsing fails: without a pending link the calls below would be testing
    // ordinary acceptance instead.
    ASSERT_TRUE(first);
    // A second valid link, even the same one, is dropped while one is pending.
    EXPECT_FALSE(ConsentLinkPolicy::receive(first, "dovede://connect/11111111-2222-4333-8444-555555555555"));
    EXPECT_FALSE(ConsentLinkPolicy::receive(first, std::string("dovede://connect/") + linkID));
}

// A launch that finds the application running says plainly what became of its argument,
// and hands over only a consent link, whatever else it was given.
TEST(ConsentLinkPolicy, ASecondLaunchSaysWhatItHandedOver) {
    // An empty argument and a refused one both hand over an empty string, so only the sentence
    // tells the two apart. The last row holds a terminal escape sequence that sets a window title;
    // the expected sentence does not repeat the argument, so the sequence cannot reach a terminal
    // through it.
    struct Case {
        std::string argument;
        std::string handed;
        std::string ending;
    };
    const std::string link = std::string("dovede://connect/") + linkID;
    const std::string notALink = "the argument is not a Dovede link, so nothing was handed to its window.";
    const Case cases[] = {
        {"", "", "use its window."},
        {link, link, "the link was handed to its window."},
        {"https://example.com/", "", notALink},
        {"notes.txt", "", notALink},
        {link + "?x=1", "", notALink},
        {"dovede://connect/" + std::string(5000, 'a'), "", notALink},
        {"\x1b]0;title\x07", "", notALink},
    };
    for (const auto& c : cases) {
        // Cut to 60 characters so that the 5000-character argument does not flood a failure
        // message. A whole valid link is 53 characters and still shows complete.
        SCOPED_TRACE(c.argument.substr(0, 60));
        EXPECT_EQ(ConsentLinkPolicy::handedOver(c.argument), c.handed);
        EXPECT_EQ(ConsentLinkPolicy::alreadyRunningSentence("/home/ann/.local/share/Dovede", c.argument),
                  "Dovede is already running on the data folder /home/ann/.local/share/Dovede: " + c.ending);
    }
}

// Precondition: the command is in the list. For one that may be absent, such as updateNow, ask
// present() first. The reference points into the given vector, so that vector must outlive it and
// stay unmodified while the reference is in use.
const MenuItemState& item(const std::vector<MenuItemState>& items, MenuCommand command) {
    auto found = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.command == command; });
    EXPECT_NE(found, items.end());
    return *found;
}

bool present(const std::vector<MenuItemState>& items, MenuCommand command) {
    return std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.command == command; });
}

TEST(MenuModel, SignedOutDisablesWhatActsOnTheWorkspace) {
    MenuModelInputs inputs;
    inputs.signedIn = false;
    // Set so that undo would be available to a signed-in user; the item being disabled below is
    // then due to the missing sign-in alone.
    inputs.canUndoLastDelete = true;
    const auto items = MenuModel::items(inputs);
    for (auto command : {MenuCommand::showTasks, MenuCommand::showHeadsUp, MenuCommand::showMomentum,
                         MenuCommand::showSettings, MenuCommand::switchTaskSurface, MenuCommand::undoDelete,
                         MenuCommand::newTask, MenuCommand::showBoard, MenuCommand::showFocusList,
                         MenuCommand::switchProject, MenuCommand::logOut}) {
        SCOPED_TRACE(static_cast<int>(command));
        EXPECT_FALSE(item(items, command).enabled);
    }
    // These do not need an account: how long finished work stays shown, the update check and
    // quitting remain available when signed out.
    for (auto command : {MenuCommand::doneShowsDay, MenuCommand::doneShowsTwoDays, MenuCommand::doneShowsWeek,
                         MenuCommand::checkForUpdates, MenuCommand::quit}) {
        SCOPED_TRACE(static_cast<int>(command));
        EXPECT_TRUE(item(items, command).enabled);
    }
}

TEST(MenuModel, EnablingWhenSignedIn) {
    // Switching surfaces needs both the work section and no task being composed. The title names
    // the other surface and follows the current one even while the item is disabled, as the
    // settings row shows with Switch to You.
    struct Case {
        const char* name;
        NavigationSection section;
        TaskSurfaceKind surface;
        bool creating;
        bool canUndo;
        const char* switchTitle;
        bool switchEnabled;
    };
    const Case cases[] = {
        {"tasks", NavigationSection::work, TaskSurfaceKind::tasks, false, true, "Switch to Agents", true},
        {"agents", NavigationSection::work, TaskSurfaceKind::agents, false, false, "Switch to You", true},
        {"composing", NavigationSection::work, TaskSurfaceKind::tasks, true, false, "Switch to Agents", false},
        {"heads-up", NavigationSection::headsUp, TaskSurfaceKind::tasks, false, false, "Switch to Agents", false},
        {"settings", NavigationSection::settings, TaskSurfaceKind::agents, false, false, "Switch to You", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuModelInputs inputs;
        inputs.signedIn = true;
        inputs.selectedNavigation = c.section;
        inputs.taskSurfaceKind = c.surface;
        inputs.isCreatingTask = c.creating;
        inputs.canUndoLastDelete = c.canUndo;
        const auto items = MenuModel::items(inputs);
        EXPECT_EQ(item(items, MenuCommand::switchTaskSurface).title, c.switchTitle);
        EXPECT_EQ(item(items, MenuCommand::switchTaskSurface).enabled, c.switchEnabled);
        EXPECT_EQ(item(items, MenuCommand::undoDelete).enabled, c.canUndo);
        // Checked for every row, so neither composing a task nor being in another section may
        // disable these.
        for (auto command : {MenuCommand::showTasks, MenuCommand::newTask, MenuCommand::showBoard,
                             MenuCommand::showFocusList, MenuCommand::switchProject, MenuCommand::logOut}) {
            EXPECT_TRUE(item(items, command).enabled);
        }
    }
}

TEST(MenuModel, DoneShowsCheckMarkAndUpdateNowPresence) {
    MenuModelInputs inputs;
    inputs.signedIn = true;
    // The three window choices act as one radio group: selecting the week must leave the day and
    // two-day items unchecked.
    inputs.agentDoneWindow = AgentDoneWindow::week;
    auto items = MenuModel::items(inputs);
    EXPECT_EQ(item(items, MenuCommand::doneShowsDay).checked, false);
    EXPECT_EQ(item(items, MenuCommand::doneShowsTwoDays).checked, false);
    EXPECT_EQ(item(items, MenuCommand::doneShowsWeek).checked, true);
    EXPECT_EQ(item(items, MenuCommand::doneShowsWeek).submenu, "Done Shows");
    // An empty value means the item has no check mark at all, which differs from false, an item
    // that can be checked but is not.
    EXPECT_EQ(item(items, MenuCommand::newTask).checked, std::nullopt);
    EXPECT_FALSE(present(items, MenuCommand::updateNow));

    // The update item exists only while a version is known, rather than being shown disabled. Its
    // title leaves the version out. The list is a snapshot, so it has to be built again after the
    // input changes.
    inputs.availableUpdateVersion = "2.1";
    items = MenuModel::items(inputs);
    EXPECT_TRUE(present(items, MenuCommand::updateNow));
    EXPECT_EQ(item(items, MenuCommand::updateNow).title, "Update Now…");
}

TEST(MenuModel, EveryShortcutIsBoundOnce) {
    MenuModelInputs inputs;
    // Brings the optional update item into the list, so that its shortcut, if it has one, is
    // checked for clashes too.
    inputs.availableUpdateVersion = "2.1";
    const auto items = MenuModel::items(inputs);
    std::vector<KeyboardShortcut> seen;
    for (const auto& i : items) {
        // The lookup by command, which needs no item list, and the item itself must agree, or a
        // tooltip could name a different key from the menu.
        EXPECT_EQ(i.shortcut, MenuModel::shortcut(i.command));
        if (!i.shortcut) {
            continue;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), *i.shortcut), 0) << i.title;
        seen.push_back(*i.shortcut);
    }
    // Pins the total, because a shortcut lost from both places would pass the checks above. Adding
    // or removing a binding means changing this number.
    EXPECT_EQ(seen.size(), 15u);
}

// The Edit menu's text items act on the field that has the keys: each is enabled only when
// that field can do it, signed in or not; a password is never cut or copied out.
TEST(MenuModel, TextItemsFollowTheFocusedField) {
    // As the rows show, the four FocusedText flags are editable, has a selection, has text, is a
    // password. Cut needs an editable field, a selection and no password; copy drops the need to
    // edit; paste needs an editable field and clipboard text; select all needs only text. A
    // read-only field with a selection can therefore copy and select all, but not cut or paste.
    struct Case {
        const char* name;
        std::optional<FocusedText> field;
        bool clipboard;
        bool cut, copy, paste, selectAll;
    };
    const Case cases[] = {
        {"no field has the keys", std::nullopt, true, false, false, false, false},
        {"an empty field", FocusedText{true, false, false, false}, false, false, false, false, false},
        {"an empty field, text to paste", FocusedText{true, false, false, false}, true, false, false, true, false},
        {"typed text, nothing chosen", FocusedText{true, false, true, false}, true, false, false, true, true},
        {"typed text, some chosen", FocusedText{true, true, true, false}, false, true, true, false, true},
        {"read-only text, some chosen", FocusedText{false, true, true, false}, true, false, true, false, true},
        {"a password, chosen", FocusedText{true, true, true, true}, true, false, false, true, true},
    };
    // Runs the whole table in both states, since text editing must also work in the fields used
    // before signing in.
    for (const bool signedIn : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (signedIn ? ", signed in" : ", signed out"));
            MenuModelInputs inputs;
            inputs.signedIn = signedIn;
            inputs.focusedText = c.field;
            inputs.clipboardHasText = c.clipboard;
            const auto items = MenuModel::items(inputs);
            EXPECT_EQ(item(items, MenuCommand::cut).enabled, c.cut);
            EXPECT_EQ(item(items, MenuCommand::copy).enabled, c.copy);
            EXPECT_EQ(item(items, MenuCommand::paste).enabled, c.paste);
            EXPECT_EQ(item(items, MenuCommand::selectAll).enabled, c.selectAll);
        }
    }
    // In the Edit menu after Undo Delete, in the desktop's order.
    const auto items = MenuModel::items({});
    // Collects titles in list order without sorting, so the comparison fixes the order of the Edit
    // menu as well as its content.
    std::vector<std::string> edit;
    for (const auto& i : items) {
        if (i.menu == MenuBarMenu::edit) edit.push_back(i.title);
    }
    EXPECT_EQ(edit, (std::vector<std::string>{"Undo Delete", "Cut", "Copy", "Paste", "Select All"}));
}

TEST(MenuModel, TooltipsNameTheDesktopKeys) {
    // The key text is appended in parentheses only when the command has a shortcut, which is why
    // Log Out comes back unchanged.
    struct Case {
        const char* action;
        MenuCommand command;
        const char* text;
    };
    const Case cases[] = {
        {"New Task", MenuCommand::newTask, "New Task (Ctrl+N)"},
        {"Board", MenuCommand::showBoard, "Board (Ctrl+1)"},
        {"Tasks", MenuCommand::showTasks, "Tasks (Ctrl+Shift+T)"},
        {"Switch Project", MenuCommand::switchProject, "Switch Project (Ctrl+`)"},
        {"Settings", MenuCommand::showSettings, "Settings (Ctrl+,)"},
        {"Log Out", MenuCommand::logOut, "Log Out"},
        {"Paste", MenuCommand::paste, "Paste (Ctrl+V)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuModel::tooltip(c.action, c.command), c.text);
    }
}

TEST(WorkspaceHeaderPresentation, SectionsAndSurfaces) {
    // The surface matters only in the work section, where it changes the description and the
    // controls but not the title. The display mode picker needs the tasks surface, since agents
    // have none; the new task button also appears under momentum; the surface controls stay on
    // both work surfaces, so the user can switch back.
    struct Case {
        NavigationSection section;
        TaskSurfaceKind surface;
        const char* title;
        const char* symbol;
        const char* description;
        bool picker;
        bool newTask;
        bool surfaceControls;
    };
    const Case cases[] = {
        {NavigationSection::work, TaskSurfaceKind::tasks, "Tasks", "square.stack.3d.up",
         "Your work to do, waiting on, blocked, or ready to move again.", true, true, true},
        {NavigationSection::work, TaskSurfaceKind::agents, "Tasks", "square.stack.3d.up",
         "Plans and progress from your agents.", false, false, true},
        {NavigationSection::headsUp, TaskSurfaceKind::agents, "Varid Ez", "tray.full",
         "Decisions waiting on you before work can continue.", false, false, false},
        {NavigationSection::meetings, TaskSurfaceKind::tasks, "Meetings", "calendar",
         "Meetings in this project, as recorded.", false, false, false},
        {NavigationSection::momentum, TaskSurfaceKind::agents, "Vizaduze", "waveform.path.ecg",
         "Track flow, blockers, team pressure, and assumption health over time.", false, true, false},
        {NavigationSection::settings, TaskSurfaceKind::tasks, "Settings", "gearshape",
         "Manage your profile, connections, projects, and teams.", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The third argument is left out here, so these rows fix the default wording; the next
        // test covers the governed one.
        const auto content = WorkspaceHeaderPresentation::content(c.section, c.surface);
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(content.symbolName, c.symbol);
        EXPECT_EQ(content.description, c.description);
        EXPECT_EQ(content.showsDisplayModePicker, c.picker);
        EXPECT_EQ(content.showsNewTaskButton, c.newTask);
        EXPECT_EQ(content.showsTaskSurfaceControls, c.surfaceControls);
    }
    EXPECT_EQ(WorkspaceHeaderPresentation::newTaskButtonTooltip(), "New Task (Ctrl+N)");
}

TEST(WorkspaceHeaderPresentation, AGovernedProjectionRewordsOnlyVizaduzeAndMeetings) {
    struct Case {
        NavigationSection section;
        const char* description;
    };
    // The last three rows repeat the ordinary descriptions, which proves that the flag leaves
    // those sections alone.
    const Case cases[] = {
        {NavigationSection::momentum, "Blocked work, waiting, and team pressure from governed signals."},
        {NavigationSection::meetings, "Your meetings, as recorded."},
        {NavigationSection::work, "Your work to do, waiting on, blocked, or ready to move again."},
        {NavigationSection::headsUp, "Decisions waiting on you before work can continue."},
        {NavigationSection::settings, "Manage your profile, connections, projects, and teams."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const auto governed = WorkspaceHeaderPresentation::content(c.section, TaskSurfaceKind::tasks, true);
        EXPECT_EQ(governed.description, c.description);
        // Everything but the description stays as without one.
        auto local = WorkspaceHeaderPresentation::content(c.section, TaskSurfaceKind::tasks, false);
        // Copying the one field that may differ lets a single comparison cover the rest of the
        // content, instead of listing its fields one by one.
        local.description = governed.description;
        EXPECT_EQ(governed, local);
    }
}

TEST(ShellPickerPresentation, DisplayModeSegments) {
    const auto segments = ShellPickerPresentation::displayModeSegments(WorkspaceDisplayMode::focusLists);
    // Stops the test before the indexing below would read past the end of a shorter result.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].label, "Board");
    EXPECT_EQ(segments[0].helpText, "Board (Ctrl+1)");
    EXPECT_FALSE(segments[0].selected);
    EXPECT_EQ(segments[1].label, "Focus List");
    EXPECT_EQ(segments[1].helpText, "Focus List (Ctrl+2)");
    EXPECT_TRUE(segments[1].selected);
}

TEST(ShellPickerPresentation, TaskSurfaceSegmentsWhileComposing) {
    // Composing disables only the segment that is not shown, so the current one stays enabled:
    // with tasks shown, You is available and Agents is not, and the reverse holds with agents
    // shown.
    struct Case {
        TaskSurfaceKind shown;
        bool creating;
        bool youEnabled;
        bool agentsEnabled;
    };
    const Case cases[] = {
        {TaskSurfaceKind::tasks, false, true, true},
        {TaskSurfaceKind::tasks, true, true, false},
        {TaskSurfaceKind::agents, true, false, true},
    };
    const std::string enabledHelp = "Switch between You and Agents (Ctrl+Shift+A)";
    const std::string disabledHelp = "Finish or cancel the new task before switching.";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.shown)) + (c.creating ? " composing" : ""));
        const auto segments = ShellPickerPresentation::taskSurfaceSegments(c.shown, c.creating);
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_EQ(segments[0].label, "You");
        EXPECT_EQ(segments[1].label, "Agents");
        EXPECT_EQ(segments[0].selected, c.shown == TaskSurfaceKind::tasks);
        EXPECT_EQ(segments[0].enabled, c.youEnabled);
        EXPECT_EQ(segments[1].enabled, c.agentsEnabled);
        // Help follows each segment's own state, so while composing the two segments carry
        // different texts and the disabled one explains how to get it back.
        EXPECT_EQ(segments[0].helpText, c.youEnabled ? enabledHelp : disabledHelp);
        EXPECT_EQ(segments[1].helpText, c.agentsEnabled ? enabledHelp : disabledHelp);
    }
}

}  // namespace shell_presentation_tests
}  // namespace dovede
