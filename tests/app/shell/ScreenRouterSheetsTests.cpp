#include <QDialog>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <vector>

#include "app/shell/MainWindow.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/shell/ScreenRouter.hpp"
#include "app/support/SampleMainWindow.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"

using namespace dovede;
using namespace dovede::app;

namespace screen_router_sheets_tests {

// How a sheet of each kind comes to be open in the store, as the workspace opens it.
struct Opening {
    SheetKind kind;
    const char* name;
    std::function<void(WorkspaceStore&)> open;
};

std::vector<Opening> openings() {
    return {
        {SheetKind::syncStatus, "sync status",
         [](WorkspaceStore& store) { store.selection().presentSheet(PresentedSheet{PresentedSheet::SyncStatus{}}); }},
        {SheetKind::unblockingQuestion, "unblocking question",
         [](WorkspaceStore& store) {
             // Any finished task and the task it unblocks: the question only names them.
             const auto& items = store.snapshot().workItems;
             const auto first = items.begin();
             const auto second = std::next(first);
             store.selection().setPendingUnblockingConfirmation(
                 UnblockingConfirmation{first->first, second->first, first->second.title, second->second.title});
         }},
        {SheetKind::connectApp, "connect an app",
         [](WorkspaceStore& store) {
             // One request, opened again as the same opening.
             static const AgentConnectRequest request = AgentConnectRequest::make(AgentConnectionClientKind::codex);
             store.selection().presentSheet(PresentedSheet{PresentedSheet::ConnectApp{request}});
         }},
        {SheetKind::projectLifecycle, "project lifecycle",
         [](WorkspaceStore& store) {
             // A workspace the account does not list: the sheet opens as the gone notice.
             store.selection().presentSheet(PresentedSheet{PresentedSheet::ProjectLifecycle{
                 *UUID::parse("00000000-0000-0000-0000-0000000000a1"), *UUID::parse("00000000-0000-0000-0000-0000000000b2"),
                 ProjectLifecycleAction::leave}});
         }},
        {SheetKind::createProject, "create project",
         [](WorkspaceStore& store) { store.selection().presentSheet(PresentedSheet{PresentedSheet::CreateProject{}}); }},
    };
}

struct SheetWindow : app_test_support::SampleMainWindow {
    SheetWindow() { open(QSize(1280, 820)); }
    MainWorkspaceView* pane() const { return window->findChild<MainWorkspaceView*>(); }
};

class ScreenRouterSheetsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two rows of one kind would build the sheet twice; a kind without a row could be
    // opened in the store and never shown.
    void eachKindIsServedByExactlyOneRow() {
        for (std::size_t index = 0; index < sheetKindCount; ++index) {
            const auto kind = static_cast<SheetKind>(index);
            int serving = 0;
            for (const auto& row : ScreenRouter::sheetRoutes()) {
                serving += row.kind == kind ? 1 : 0;
                QVERIFY2(row.make != nullptr, row.sheet);
            }
            QVERIFY2(serving == 1, qPrintable(QString("kind %1 is served by %2 rows").arg(index).arg(serving)));
            QVERIFY(ScreenRouter::sheetRoute(kind) != nullptr && ScreenRouter::sheetRoute(kind)->kind == kind);
        }
        QCOMPARE(ScreenRouter::sheetRoutes().size(), sheetKindCount);
        QCOMPARE(openings().size(), sheetKindCount);
    }

    // Each sheet opens when the store holds it, alone of its kind and of the other kinds,
    // and closes when the store lets it go.
    void eachSheetOpensAndClosesThroughTheStore() {
        for (const auto& opening : openings()) {
            SheetWindow harness;
            for (std::size_t index = 0; index < sheetKindCount; ++index) {
                QVERIFY2(harness.pane()->sheet(static_cast<SheetKind>(index)) == nullptr, opening.name);
            }
            opening.open(*harness.store);
            harness.settle();
            QPointer<QDialog> shown = harness.pane()->sheet(opening.kind);
            QVERIFY2(shown != nullptr && shown->isVisible(), opening.name);
            for (std::size_t index = 0; index < sheetKindCount; ++index) {
                const auto other = static_cast<SheetKind>(index);
                if (other != opening.kind) QVERIFY2(harness.pane()->sheet(other) == nullptr, opening.name);
            }
            // Opened again, the same opening keeps the one sheet.
            opening.open(*harness.store);
            harness.settle();
            QVERIFY2(harness.pane()->sheet(opening.kind) == shown.data(), opening.name);

            harness.store->selection().dismissSheet(opening.kind);
            harness.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(shown == nullptr, opening.name);
            QVERIFY2(harness.pane()->sheet(opening.kind) == nullptr, opening.name);
        }
    }

    // Closing a sheet on screen is the same intent: the store lets it go and does not open
    // it again on the next refresh.
    void closingASheetOnScreenClosesItInTheStore() {
        for (const auto& opening : openings()) {
            SheetWindow harness;
            opening.open(*harness.store);
            harness.settle();
            QPointer<QDialog> shown = harness.pane()->sheet(opening.kind);
            QVERIFY2(shown != nullptr, opening.name);

            QTest::keyClick(shown.data(), Qt::Key_Escape);
            harness.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(!harness.store->selection().presentedSheet(opening.kind), opening.name);
            harness.window->refresh();
            QVERIFY2(harness.pane()->sheet(opening.kind) == nullptr, opening.name);
            QVERIFY2(shown == nullptr, opening.name);
        }
    }
};

}  // namespace screen_router_sheets_tests

using screen_router_sheets_tests::ScreenRouterSheetsTests;

QTEST_MAIN(ScreenRouterSheetsTests)
#include "ScreenRouterSheetsTests.moc"
