/*
 * Drives the sidebar and its parts with widget events and checks what reaches the store, the disk
 * or a signal spy. Where a store is needed, it runs on a manual queue, virtual time and an inline
 * executor, and a SidebarView is built on it; the test then clicks, types or changes the store and
 * reads the result straight back. The store is declared before the view so that it outlives it.
 * Tests of the title or badge by themselves need no store.
 */
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/shell/sidebar/EditableProjectTitle.hpp"
#include "app/shell/sidebar/SidebarItem.hpp"
#include "app/shell/sidebar/SidebarNotificationBadge.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/shell/sidebar/SidebarView.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/models/teams/InboundInvitation.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/WorkspaceStoreApplication.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"

using namespace dovede;

namespace sidebar_view_tests {

// The store is built from the three members above it and is declared last, so it is destroyed
// first, while they still exist. The clock captures this, so a harness has to stay where it was
// constructed.
struct Harness {
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::unique_ptr<WorkspaceStore> store;

    Harness() {
        WorkspaceStore::Configuration configuration;
        configuration.clock = [this] { return scheduler.now(); };
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
    }
};

// The active project's name as the store lists it.
std::string activeProjectName(WorkspaceStore& store) {
    // An active id that matches no listed project gives an empty string, which fails the caller's
    // comparison instead of crashing the test.
    for (const auto& project : servicesOf(store).folder.projectCatalog().projects) {
        if (project.id == store.activeProjectID()) return project.name;
    }
    return {};
}

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a search in the
// result fails.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}


class SidebarViewTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No empty band above the brand: the project's name starts at the top, the account
    // row stays at the bottom, and the room between is below the sections.
    void theBrandStartsAtTheTopAndTheAccountRowStaysAtTheBottom() {
        Harness harness;
        app::SidebarView sidebar(app::ScreenStores::sidebar(*harness.store, nullptr));
        sidebar.resize(196, 760);
        sidebar.show();
        // Showing the view posts layout requests; they are delivered here so that the positions
        // read below are the settled ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* title = sidebar.findChild<QWidget*>("projectTitleLabel");
        auto* account = sidebar.findChild<QWidget*>("projectSwitcherButton");
        QVERIFY(title != nullptr && account != nullptr);
        QVERIFY2(title->mapTo(&sidebar, QPoint(0, 0)).y() < 40,
                 qPrintable(QString::number(title->mapTo(&sidebar, QPoint(0, 0)).y())));
        // Maps the row's bottom edge into the sidebar, since the row may sit inside nested
        // widgets. Of 760 px in height, the edge must fall in the last 60.
        QVERIFY(account->mapTo(&sidebar, QPoint(0, account->height())).y() > 700);
    }

    // A name too long for the sidebar ends in an ellipsis inside the title's width; one
    // that fits is drawn whole.
    void aLongProjectNameEndsInAnEllipsis() {
        app::EditableProjectTitle title;
        title.resize(188, 40);
        title.show();
        const QString name = "Quarterly launch readiness for the northern retail partners";
        title.setName(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* label = title.findChild<app::ElidedTextLabel*>("projectTitleLabel");
        QVERIFY(label != nullptr);
        // QRect::right() is the last column inside the rectangle, so in a title 188 wide it may be
        // 187 at most.
        QVERIFY(label->geometry().right() < title.width());
        QVERIFY(label->isElided());
        QCOMPARE(label->visibleLines().size(), 1);
        QVERIFY(label->visibleLines().front().endsWith(QChar(0x2026)));
        // Measures the shortened line itself: an ellipsis at the end wouldn't show that the text
        // fits the label.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->visibleLines().front()) <= label->width());
        QCOMPARE(label->toolTip(), name);

        // No layout events are delivered after this change, so the label must already give the
        // whole name when asked.
        title.setName("Launch");
        QVERIFY(!label->isElided());
        QCOMPARE(label->visibleLines(), QStringList{"Launch"});
    }

    void theTitleRenamesTheProjectInTheCatalogOnDisk() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::filesystem::path dataFolder = std::filesystem::path(folder.path().toStdString()) / "Dovede";
        ManualMainQueue queue;
        VirtualScheduler scheduler;
        InlineBackgroundExecutor executor;
        // Each call builds a fresh store over the same folder, as a restart of the application
        // would. The options are moved into the store, so they are made anew every time.
        const auto open = [&] {
            WorkspaceStore::ApplicationOptions options;
            options.liveRuntimePaths = [dataFolder]() -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
                return WorkspaceRuntimePaths(dataFolder);
            };
            // The aliasing constructor with an empty owner gives a pointer that owns nothing, so
            // the scheduler on the stack is never deleted through it. The scheduler must therefore
            // outlive each store, which its earlier declaration ensures.
            options.clock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &scheduler);
            return makeApplicationWorkspaceStore(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(options));
        };
        auto store = open();
        auto catalog =
            servicesOf(*store).folder.projectRepository()->createProject("Launch", false, std::nullopt, true, servicesOf(*store).folder.projectCatalog());
        QVERIFY(catalog.has_value());
        // Assigning open() directly would build the new store before destroying the old one,
        // leaving two over one folder for a moment. The project was created through the
        // repository, and the reopened store has to find it by loading the folder.
        store.reset();
        store = open();
        QCOMPARE(activeProjectName(*store), std::string("Launch"));

        {
            // The inner scope destroys the sidebar before the store it was built on is reset
            // below.
            app::SidebarView sidebar(app::ScreenStores::sidebar(*store, nullptr));
            sidebar.resize(196, 700);
            sidebar.show();
            auto* title = sidebar.projectTitle();
            title->beginEditing();
            QVERIFY(title->field()->isVisible());
            QCOMPARE(title->field()->text(), QString("Launch"));
            // With the old name selected, typing replaces it. The spaces around the new one must
            // be trimmed: "  Spring launch " is stored as "Spring launch".
            title->field()->selectAll();
            QTest::keyClicks(title->field(), "  Spring launch ");
            QTest::keyClick(title->field(), Qt::Key_Return);
            QVERIFY(!store->lastError());
            // Neither the queue nor the scheduler is run after Return, so the rename must have
            // reached the store by the time the key press is handled.
            QCOMPARE(activeProjectName(*store), std::string("Spring launch"));
        }
        const auto paths = WorkspaceRuntimePaths(dataFolder);
        // Looks in the catalog file itself, because the store's list could hold the new name
        // without its having been written.
        QVERIFY(fileText(paths.projectCatalogURL).find("Spring launch") != std::string::npos);

        // A new store over the same folder reads the new name from the file.
        store.reset();
        store = open();
        QCOMPARE(activeProjectName(*store), std::string("Spring launch"));
    }

    void clickingARowSelectsItsSection() {
        Harness harness;
        app::SidebarView sidebar(app::ScreenStores::sidebar(*harness.store, nullptr));
        sidebar.resize(196, 700);
        sidebar.show();
        // QCOMPARE wants the same type on both sides, hence the explicit std::size_t.
        QCOMPARE(sidebar.items().size(), std::size_t(4));
        auto* settings = sidebar.findChild<app::SidebarItem*>("sidebarItem_settings");
        QVERIFY(settings != nullptr);
        QTest::mouseClick(settings, Qt::LeftButton);
        QCOMPARE(harness.store->selection().selectedNavigation(), NavigationSection::settings);
        QVERIFY(settings->row().isSelected);
        // A change from elsewhere (a menu command) moves the highlight too.
        harness.store->selection().setSelectedNavigation(NavigationSection::meetings);
        // None of the four rows stands for meetings, so the settings row must lose its highlight
        // and no other row may gain one.
        for (auto* item : sidebar.items()) {
            QVERIFY(!item->row().isSelected);
        }
        QCOMPARE(sidebar.findChild<QLabel*>("accountNameLabel")->text(), QString("Account"));
        QCOMPARE(sidebar.findChild<QLabel*>("projectKindLabel")->text(), QString("Local project"));
    }

    void logOutAndSwitcherGoToTheWindow() {
        Harness harness;
        app::SidebarView sidebar(app::ScreenStores::sidebar(*harness.store, nullptr));
        sidebar.resize(196, 700);
        sidebar.show();
        // A spy records only what is emitted after it is made, so both come before the clicks.
        // Each click must give exactly one signal; the sidebar has no window above it to answer.
        QSignalSpy logOut(&sidebar, &app::SidebarView::logOutRequested);
        QSignalSpy switcher(&sidebar, &app::SidebarView::projectSwitcherRequested);
        QTest::mouseClick(sidebar.findChild<QToolButton*>("sidebarLogOutButton"), Qt::LeftButton);
        QTest::mouseClick(sidebar.findChild<QWidget*>("projectSwitcherButton"), Qt::LeftButton);
        QCOMPARE(logOut.count(), 1);
        QCOMPARE(switcher.count(), 1);
    }

    // One invitation waiting for the account: Settings shows 1, from the moment the store
    // holds it, and no badge once none is pending.
    void settingsShowsTheNumberOfPendingInvitations() {
        Harness harness;
        app::SidebarView sidebar(app::ScreenStores::sidebar(*harness.store, nullptr));
        sidebar.resize(196, 700);
        sidebar.show();
        auto* settings = sidebar.findChild<app::SidebarItem*>("sidebarItem_settings");
        QVERIFY(settings != nullptr);
        // isVisible() is also false for a child of a hidden parent, so this check and those below
        // mean something only because the sidebar has been shown.
        QVERIFY(!settings->badge()->isVisible());

        SharedWorkspaceInvite invite;
        invite.id = *UUID::parse("00000000-0000-0000-0000-000000000101");
        invite.workspaceID = *UUID::parse("00000000-0000-0000-0000-000000000001");
        invite.status = "pending";
        // The list given here replaces the one held before: one pending invitation now, none in
        // the later call. Nothing runs the queue in between, so the badge must follow the change
        // at once.
        harness.store->sharing().applySharedInboxForTesting({InboundInvitation::project(invite)}, {});
        QVERIFY(settings->badge()->isVisible());
        QCOMPARE(settings->badge()->text(), QString("1"));
        // The count belongs to Settings alone and must not spill over to the other rows.
        for (auto* item : sidebar.items()) {
            if (item != settings) QVERIFY(!item->badge()->isVisible());
        }

        harness.store->sharing().applySharedInboxForTesting({}, {});
        QVERIFY(!settings->badge()->isVisible());
    }

    void aBadgeShowsTheFullCount() {
        // A five-digit count shows that the badge doesn't cap or shorten large numbers; the
        // accessible name has to carry the same full figure.
        app::SidebarItem item({NavigationSection::headsUp, "Varid Ez", "tray.full", "Varid Ez (Ctrl+Shift+H)", false, 12345});
        item.resize(180, 40);
        item.show();
        QVERIFY(item.badge()->isVisible());
        QCOMPARE(item.badge()->text(), QString("12345"));
        QCOMPARE(item.badge()->accessibleName(), QString("12345 notifications"));
        // The same row without a count: nullopt must hide the badge that 12345 had brought up.
        item.setRow({NavigationSection::headsUp, "Varid Ez", "tray.full", "Varid Ez (Ctrl+Shift+H)", false, std::nullopt});
        QVERIFY(!item.badge()->isVisible());
    }

    void returnThenBlurRenamesOnceAndEscapeCancels() {
        QWidget window;
        // Both widgets are children of the window, which deletes them when it goes out of scope.
        auto* title = new app::EditableProjectTitle(&window);
        auto* other = new QLineEdit(&window);
        title->setGeometry(0, 0, 180, 40);
        other->setGeometry(0, 50, 180, 30);
        title->setName("Launch");
        window.show();
        // Focus moves between widgets only in an active window. Without this wait,
        // other->setFocus() might not take the focus from the field, and the blur cases would test
        // nothing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy renamed(title, &app::EditableProjectTitle::renameRequested);

        title->beginEditing();
        QVERIFY(title->isEditing());
        QCOMPARE(title->field()->text(), QString("Launch"));
        title->field()->selectAll();
        QTest::keyClicks(title->field(), "  Relaunch ");
        QTest::keyClick(title->field(), Qt::Key_Return);
        // Return has already saved and ended the edit, so the blur that follows must not send a
        // second request.
        other->setFocus();
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.front().front().toString(), QString("Relaunch"));
        QVERIFY(!title->isEditing());

        title->beginEditing();
        QTest::keyClicks(title->field(), "Dropped");
        QTest::keyClick(title->field(), Qt::Key_Escape);
        // After Escape the blur must not save the dropped text either, so the count stays at 1.
        other->setFocus();
        QCOMPARE(renamed.count(), 1);
        QVERIFY(!title->isEditing());

        // Leaving the field saves, as Tab does.
        title->beginEditing();
        title->field()->setFocus();
        // Changes the text so that there is something to save. The blur then brings the total to
        // 2: one request from Return, none from Escape and one from here.
        QTest::keyClicks(title->field(), "X");
        other->setFocus();
        QCOMPARE(renamed.count(), 2);
    }
};

}  // namespace sidebar_view_tests

using sidebar_view_tests::SidebarViewTests;

// Expands to a main() that runs the private slots as tests, so this class needs an executable of
// its own.
QTEST_MAIN(SidebarViewTests)
#include "SidebarViewTests.moc"
