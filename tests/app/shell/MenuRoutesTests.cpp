/*
 * Checks the table that ties menu commands to their handlers: that it is complete, that its
 * enabling rules agree with the menu model, and that the handlers do what they should. The
 * enabling test goes through the inputs built by everyInput(). The handler test runs once per
 * command on a fresh window, starts from a state that differs from the command's result, and
 * performs the row directly without going through the menu bar. Effects on the store are read from
 * the store, while requests to the window are recorded in a list and compared as a whole.
 */
#include <QtTest>

#include <set>
#include <string>
#include <vector>

#include "app/shell/MenuRoutes.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/projections/shell/MenuModel.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

using namespace dovede;
using namespace dovede::app;

namespace menu_routes_tests {

// Counts the commands by the value of the last one, so checkForUpdates must stay last and the
// values must run from 0 without gaps. A command added after it has to take its place here.
constexpr int commandCount = static_cast<int>(MenuCommand::checkForUpdates) + 1;

// Every combination of what the menu bar follows.
std::vector<MenuModelInputs> everyInput() {
    // The nested loops give 48 entries for each pair of section and surface (2 signed in, 2
    // creating, 2 undoable, 3 windows, 2 updates); the text part adds 24 more (2 signed in, 6
    // fields, 2 clipboard).
    std::vector<MenuModelInputs> all;
    for (bool signedIn : {false, true}) {
        for (const auto& section : EnumTraits<NavigationSection>::cases) {
            for (const auto& surface : EnumTraits<TaskSurfaceKind>::cases) {
                for (bool creating : {false, true}) {
                    for (bool undoable : {false, true}) {
                        // Written out by hand, unlike the sections and surfaces, so a new window
                        // length has to be added here to be covered.
                        for (auto window : {AgentDoneWindow::day, AgentDoneWindow::twoDays, AgentDoneWindow::week}) {
                            for (const std::optional<std::string>& update : {std::optional<std::string>(),
                                                                            std::optional<std::string>("2.0")}) {
                                // Filled by position, so the order must follow the fields of
                                // MenuModelInputs. The last two values stay fixed in this part.
                                all.push_back({signedIn, section.value, surface.value, creating, undoable, window,
                                               update, std::nullopt, false});
                            }
                        }
                    }
                }
            }
        }
    }
    // What the text items follow, over one of those combinations each way.
    const std::optional<FocusedText> fields[] = {
        std::nullopt,
        FocusedText{true, false, false, false},
        FocusedText{true, true, true, false},
        FocusedText{false, true, true, false},
        FocusedText{true, true, true, true},
        FocusedText{false, false, true, false},
    };
    for (bool signedIn : {false, true}) {
        for (const auto& field : fields) {
            for (bool clipboard : {false, true}) {
                // The fields not set here keep their defaults. Crossing the text states with all
                // the combinations above would multiply the list instead of adding to it.
                MenuModelInputs inputs;
                inputs.signedIn = signedIn;
                inputs.focusedText = field;
                inputs.clipboardHasText = clipboard;
                all.push_back(inputs);
            }
        }
    }
    return all;
}

// What the window was asked to do that is not the store's.
enum class WindowAct { none, projectSwitcher, logOut, quit, updateAnswer, cut, copy, paste, selectAll };

class MenuRoutesTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A command without a row does nothing when chosen; two rows would leave which one acts
    // to the table's order; two actions of one name could not be told apart.
    void eachCommandHasOneRow() {
        // Kept across the whole loop: insert() reports false for a name that an earlier command
        // already used.
        std::set<std::string> names;
        for (int command = 0; command < commandCount; ++command) {
            int rows = 0;
            for (const auto& row : MenuRoutes::routes()) rows += static_cast<int>(row.command) == command ? 1 : 0;
            QVERIFY2(rows == 1, qPrintable(QString("command %1 has %2 rows").arg(command).arg(rows)));
            const auto* row = MenuRoutes::route(static_cast<MenuCommand>(command));
            // The row is tested first, so a missing one fails the check before its members are
            // read.
            QVERIFY(row != nullptr && row->perform != nullptr && row->enabled != nullptr);
            QVERIFY(std::string(row->objectName).ends_with("Action"));
            QVERIFY2(names.insert(row->objectName).second, row->objectName);
        }
        // Having found one row for each command, an equal total rules out rows for values outside
        // the range; one such row would make the size commandCount + 1.
        QCOMPARE(static_cast<int>(MenuRoutes::routes().size()), commandCount);
    }

    // The rows enable each item exactly when the menu model says it is enabled, for every
    // combination of what the menu follows.
    void enablingFollowsTheSameInputsAsTheMenuModel() {
        for (const auto& inputs : everyInput()) {
            // Compares the items the model lists for this input; a command it does not list is not
            // compared here.
            for (const auto& item : MenuModel::items(inputs)) {
                const auto* row = MenuRoutes::route(item.command);
                QVERIFY(row != nullptr);
                QVERIFY2(row->enabled(inputs) == item.enabled,
                         qPrintable(QString("%1, signed in %2, section %3, creating %4, undoable %5")
                                        .arg(row->objectName)
                                        .arg(inputs.signedIn)
                                        .arg(static_cast<int>(inputs.selectedNavigation))
                                        .arg(inputs.isCreatingTask)
                                        .arg(inputs.canUndoLastDelete)));
            }
        }
    }

    void eachHandlerDoesItsCommand_data() {
        // Passed as an int, which Qt's meta-type system knows without any registration, and cast
        // back in the test.
        QTest::addColumn<int>("command");
        for (int command = 0; command < commandCount; ++command) {
            // The row is named after the action, so a failure says which command it was. This
            // relies on there being a row for each command.
            QTest::addRow("%s", MenuRoutes::route(static_cast<MenuCommand>(command))->objectName) << command;
        }
    }

    // Each row's handler does what its command says, on the store or through the window,
    // and nothing the window does besides.
    void eachHandlerDoesItsCommand() {
        QFETCH(int, command);
        app_test_support::SampleMainWindow harness;
        WorkspaceStore& store = *harness.store;
        auto& selection = store.selection();
        std::vector<WindowAct> acts;
        harness.updates.setOnUserCheckAnswered([&](const std::string&) { acts.push_back(WindowAct::updateAnswer); });
        // Turns the edit command the handler passes on into an entry of the list. The default adds
        // "none", which no command expects, so a wrong command fails the comparison instead of
        // going unseen.
        const auto edited = [&](MenuCommand edit) {
            switch (edit) {
                case MenuCommand::cut: acts.push_back(WindowAct::cut); break;
                case MenuCommand::copy: acts.push_back(WindowAct::copy); break;
                case MenuCommand::paste: acts.push_back(WindowAct::paste); break;
                case MenuCommand::selectAll: acts.push_back(WindowAct::selectAll); break;
                default: acts.push_back(WindowAct::none); break;
            }
        };
        // The window's side consists of recording lambdas: log out and quit just add an entry, and
        // the test goes on.
        const MenuContext context{store, harness.updates, [&] { acts.push_back(WindowAct::projectSwitcher); },
                                  [&] { acts.push_back(WindowAct::logOut); }, [&] { acts.push_back(WindowAct::quit); },
                                  edited};
        const auto menuCommand = static_cast<MenuCommand>(command);
        using C = MenuCommand;
        // Away from every state a command leads to.
        selection.setSelectedNavigation(NavigationSection::meetings);
        // Starting on the mode the command leads to would let a handler that does nothing pass, so
        // showFocusList starts on the board and the others on the focus lists.
        selection.setDisplayMode(menuCommand == C::showFocusList ? WorkspaceDisplayMode::board
                                                                 : WorkspaceDisplayMode::focusLists);
        // Same idea: two days starts from one day, while one day and a week start from two days.
        store.agents().setAgentDoneWindow(menuCommand == C::doneShowsTwoDays ? AgentDoneWindow::day
                                                                             : AgentDoneWindow::twoDays);
        std::optional<WorkItemID> deleted;
        // Any completed task will do; the last one met is kept.
        for (const auto& [itemID, item] : store.snapshot().workItems) {
            if (item.status == WorkStatus::complete) deleted = itemID;
        }
        QVERIFY(deleted.has_value());
        // Gives undoDelete something to bring back, and gives the other commands a deletion they
        // must leave alone.
        store.deletion().deleteCompletedItem(*deleted);
        QVERIFY(!store.snapshot().workItems.contains(*deleted));

        MenuRoutes::route(menuCommand)->perform(context);

        const auto section = selection.selectedNavigation();
        std::vector<WindowAct> expectedActs;
        // Without a default, so that a compiler can warn about a command that has no case. Cases
        // that leave expectedActs empty demand that the window was asked for nothing.
        switch (menuCommand) {
            case C::showTasks: QCOMPARE(section, NavigationSection::work); break;
            case C::showHeadsUp: QCOMPARE(section, NavigationSection::headsUp); break;
            case C::showMomentum: QCOMPARE(section, NavigationSection::momentum); break;
            case C::showSettings: QCOMPARE(section, NavigationSection::settings); break;
            case C::switchTaskSurface: QCOMPARE(selection.taskSurfaceKind(), TaskSurfaceKind::agents); break;
            case C::doneShowsDay: QCOMPARE(store.agents().agentDoneWindow(), AgentDoneWindow::day); break;
            case C::doneShowsTwoDays: QCOMPARE(store.agents().agentDoneWindow(), AgentDoneWindow::twoDays); break;
            case C::doneShowsWeek: QCOMPARE(store.agents().agentDoneWindow(), AgentDoneWindow::week); break;
            case C::undoDelete: QVERIFY(store.snapshot().workItems.contains(*deleted)); break;
            case C::cut: expectedActs = {WindowAct::cut}; break;
            case C::copy: expectedActs = {WindowAct::copy}; break;
            case C::paste: expectedActs = {WindowAct::paste}; break;
            case C::selectAll: expectedActs = {WindowAct::selectAll}; break;
            case C::newTask:
                QVERIFY(selection.isCreatingTask());
                QCOMPARE(section, NavigationSection::work);
                break;
            case C::showBoard:
            case C::showFocusList:
                QCOMPARE(section, NavigationSection::work);
                QCOMPARE(selection.taskSurfaceKind(), TaskSurfaceKind::tasks);
                // The two commands share the checks above and differ in the mode alone.
                QCOMPARE(selection.displayMode(), menuCommand == C::showBoard ? WorkspaceDisplayMode::board
                                                                              : WorkspaceDisplayMode::focusLists);
                break;
            case C::switchProject: expectedActs = {WindowAct::projectSwitcher}; break;
            case C::logOut: expectedActs = {WindowAct::logOut}; break;
            case C::quit: expectedActs = {WindowAct::quit}; break;
            case C::updateNow:
            // Both commands must lead to exactly one answer, and within perform() itself, since
            // nothing is run between the call and the comparison.
            case C::checkForUpdates: expectedActs = {WindowAct::updateAnswer}; break;
        }
        // Compares number and order as well: a handler that asks twice, or asks for something
        // more, fails.
        QVERIFY(acts == expectedActs);
        if (menuCommand != C::undoDelete) QVERIFY(!store.snapshot().workItems.contains(*deleted));
    }
};

}  // namespace menu_routes_tests

using menu_routes_tests::MenuRoutesTests;

QTEST_MAIN(MenuRoutesTests)
#include "MenuRoutesTests.moc"
