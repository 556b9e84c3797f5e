// Return on the button that holds the ring presses that button, in the Projects pane's
// sheets and alerts as the window shows them: a person Tabs to it and presses Return, with
// the window active and with another window holding the keys.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <cstdio>

#include "app/kit/sheets/KitAlert.hpp"
#include "app/screens/projects/CreateProjectSheet.hpp"
#include "app/screens/projects/ProjectLifecycleSheet.hpp"
#include "app/support/ProjectsPaneHarness.hpp"
#include "core/stores/WorkspaceStore.hpp"

using namespace dovede;

namespace ringed_button_return_tests {

UUID uuid(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *UUID::parse(text);
}

const UUID viewerUser = uuid(900);

SharedWorkspaceMember member(int id, const UUID& user, SharedWorkspaceRole role, std::string email) {
    SharedWorkspaceMember made;
    made.id = uuid(500 + id);
    made.userID = user;
    made.role = role;
    made.email = std::move(email);
    return made;
}

// "Fair crew", owned by another member: the viewer may leave it. The viewer owns
// "Ops": the viewer may delete it. Neither has a copy here, so a confirmed step ends in
// the pane's sentence rather than on a server.
std::vector<SharedWorkspace> workspaces() {
    SharedWorkspace fair;
    fair.id = uuid(1);
    fair.name = "Fair crew";
    fair.role = SharedWorkspaceRole::member;
    fair.members = {member(1, viewerUser, SharedWorkspaceRole::member, "vee@example.com"),
                    member(2, uuid(7), SharedWorkspaceRole::owner, "o@example.com")};
    SharedWorkspace ops;
    ops.id = uuid(2);
    ops.name = "Ops";
    ops.role = SharedWorkspaceRole::owner;
    ops.members = {member(3, viewerUser, SharedWorkspaceRole::owner, "vee@example.com")};
    return {fair, ops};
}

constexpr const char* notHere = "This project isn't on this computer yet.";
constexpr const char* demoRefused = "A signed-in account is required to create a demo project.";
constexpr const char* creationRefused = "Shared project creation requires local workspace storage.";

class RingedButtonReturnTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void returnPressesTheRingedButton_data() {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("sentence");
        for (const bool active : {true, false}) {
            const char* state = active ? "active" : "inactive";
            // The new-project sheet: Cancel creates nothing on the server; the demo button
            // starts the demo; Create creates.
            QTest::addRow("new project, Cancel, %s", state) << "create" << "dismissCreate" << active << false << "";
            QTest::addRow("new project, demo, %s", state) << "create" << "demoProject" << active << true << demoRefused;
            QTest::addRow("new project, Create, %s", state)
                << "create" << "createProject" << active << true << creationRefused;
            // Its question about agent reporting, which turns on what cannot be turned off.
            QTest::addRow("agent reporting, Cancel, %s", state) << "agents" << "cancel" << active << false << "";
            QTest::addRow("agent reporting, Create and turn on, %s", state)
                << "agents" << "createAndTurnOn" << active << false << creationRefused;
            // Leave and delete, which have no default at all.
            QTest::addRow("leave, Cancel, %s", state) << "leave" << "Cancel" << active << false << "";
            QTest::addRow("leave, Leave project, %s", state)
                << "leave" << "confirmLifecycle" << active << false << notHere;
            QTest::addRow("delete, Cancel, %s", state) << "delete" << "Cancel" << active << false << "";
            QTest::addRow("delete, Delete, %s", state) << "delete" << "confirmLifecycle" << active << false << notHere;
        }
    }
    void returnPressesTheRingedButton() {
        QFETCH(QString, sheet);
        QFETCH(QString, button);
        QFETCH(bool, active);
        QFETCH(bool, stillOpen);
        QFETCH(QString, sentence);
        app_test_support::ProjectsPaneHarness h(viewerUser);
        h.store->setSharedWorkspaces(workspaces());
        QWidget window;
        window.resize(1280, 820);
        window.show();
        QPointer<app::KitSheet> shown;
        QPointer<app::CreateProjectSheet> create;
        if (sheet == "create" || sheet == "agents") {
            create = new app::CreateProjectSheet(h.stores(), &window);
            create->setAttribute(Qt::WA_DeleteOnClose);
            create->open();
            QTest::keyClicks(create->nameField(), "Launch");
            shown = create.data();
            if (sheet == "agents") {
                create->agentsBox()->setChecked(true);
                QTest::keyClick(create->nameField(), Qt::Key_Return);
                shown = create->agentsConfirmation();
            }
        } else {
            auto* lifecycle = new app::ProjectLifecycleSheet(
                h.stores(), sheet == "leave" ? uuid(1) : uuid(2),
                sheet == "leave" ? ProjectActionItem::Kind::leave : ProjectActionItem::Kind::remove, {}, &window);
            lifecycle->setAttribute(Qt::WA_DeleteOnClose);
            lifecycle->open();
            if (lifecycle->nameField() != nullptr) QTest::keyClicks(lifecycle->nameField(), "Ops");
            shown = lifecycle;
        }
        QVERIFY(shown != nullptr);
        QTRY_VERIFY(window.isActiveWindow());
        QWidget elsewhere;
        if (!active) {
            elsewhere.show();
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        }
        QAbstractButton* target = nullptr;
        for (auto* candidate : shown->findChildren<QPushButton*>()) {
            if (candidate->objectName() == button || candidate->text() == button) target = candidate;
        }
        QVERIFY(target != nullptr);
        QVERIFY(target->isEnabled());
        for (int press = 0; press < 16 && window.focusWidget() != target; ++press) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(target));
        if (active) {
            const QWidget* ring = shown->focusRing();
            QVERIFY2(ring != nullptr, "no ring where the keys are");
            // The ring may stand in a widget above the button's own: both seen from the sheet.
            const QRect ringArea(ring->mapTo(shown, QPoint(0, 0)), ring->size());
            const QRect targetArea(target->mapTo(shown, QPoint(0, 0)), target->size());
            QVERIFY2(ringArea.contains(targetArea), "no ring where the keys are");
        }
        QTest::keyClick(target, Qt::Key_Return);
        h.queue.runUntilIdle();
        QCoreApplication::processEvents();

        QCOMPARE(shown != nullptr && shown->isVisible(), stillOpen);
        const std::string said = h.store->lastError().value_or("");
        const QString sheetSaid = create && create->errorLine()->isVisible() ? create->errorLine()->text() : QString();
        QCOMPARE(sheetSaid.isEmpty() ? QString::fromStdString(said) : sheetSaid, sentence);
        // The new-project sheet stays for its question's answer; Cancel there asks nothing.
        if (sheet == "agents") QVERIFY(create && create->isVisible());
        delete create.data();
        delete shown.data();
    }
};

}  // namespace ringed_button_return_tests

using ringed_button_return_tests::RingedButtonReturnTests;
QTEST_MAIN(RingedButtonReturnTests)
#include "RingedButtonReturnTests.moc"
