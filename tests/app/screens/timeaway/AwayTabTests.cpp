#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "app/kit/Theme.hpp"
#include "app/kit/sheets/KitAlert.hpp"
#include "app/screens/timeaway/AwayDayField.hpp"
#include "app/screens/timeaway/AwayDeclarationCard.hpp"
#include "app/screens/timeaway/AwayDeclarationForm.hpp"
#include "app/kit/text/MenuChoiceLabel.hpp"
#include "app/screens/timeaway/AwayTab.hpp"
#include "app/screens/timeaway/MonthCalendarPicker.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/timeaway/TimeAwayStore.hpp"
#include "support/FakeTimeAwayClient.hpp"
#include "support/SharingStoreHarness.hpp"

using namespace dovede;
using namespace dovede::testing;

namespace away_tab_tests {

using Error = SharedWorkspaceAPIError;
using K = AvailabilityKind;
using M = AvailabilityMode;

// 2027-03-01 at noon UTC.
const Instant noonMarch1 = Instant::fromUnixSeconds(std::int64_t{1'803'902'400});

PersonAvailabilityDeclaration declared(int number, CalendarDay from, CalendarDay to, K kind = K::holiday,
                                       M mode = M::unavailable) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", number);
    return {*UUID::parse(id), UUID::random(), kind, mode, from, to, Instant{}, Instant{}};
}

struct TabHarness : SharingStoreHarness {
    std::shared_ptr<FakeTimeAwayClient> server = std::make_shared<FakeTimeAwayClient>(queue);

    TabHarness() {
        client = server;
        servicesOf(*store).account.setSharedAPIClient(server);
        store->setProjectionNow(noonMarch1);
    }

    std::unique_ptr<app::AwayTab> open() {
        auto tab = std::make_unique<app::AwayTab>(app::ScreenStores::away(*store));
        tab->resize(620, 900);
        tab->show();
        return tab;
    }

    void loadWith(std::vector<PersonAvailabilityDeclaration> declarations) {
        server->myLists.push_back(std::move(declarations));
        auto task = store->timeAway().refreshAvailability();
        task.start([] {});
        queue.runUntilIdle();
    }
};

QString stripText(app::AwayTab& tab) { return tab.statusStrip()->text()->text(); }
// The colour the strip's sentence is drawn in, once its style has been applied.
QString stripInk(app::AwayTab& tab) {
    QLabel* text = tab.statusStrip()->text();
    text->ensurePolished();
    return text->palette().color(QPalette::WindowText).name(QColor::HexArgb);
}

void trigger(QPushButton* menuFace, const char* objectName) {
    QAction* action = menuFace->menu()->findChild<QAction*>(objectName);
    QVERIFY2(action, objectName);
    action->trigger();
}

}  // namespace away_tab_tests

using namespace away_tab_tests;

class AwayTabTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachLoadStateShowsItsStrip() {
        TabHarness h;
        auto tab = h.open();
        // Nothing loaded yet: no list, the hint to refresh.
        QVERIFY(tab->statusStrip()->isVisible());
        QCOMPARE(stripText(*tab), QStringLiteral("Refresh to load your declarations."));
        QVERIFY(!tab->plannedSection()->isVisible());
        QVERIFY(tab->refreshButton()->isVisible());

        // Loading: the refresh button waits.
        h.server->holdAnswers = true;
        tab->refreshButton()->click();
        h.queue.runUntilIdle();
        QCOMPARE(stripText(*tab), QStringLiteral("Refreshing\u2026"));
        QVERIFY(!tab->refreshButton()->isEnabled());
        h.server->release(0);
        // Loaded and empty.
        QVERIFY(!tab->statusStrip()->isVisible());
        QVERIFY(tab->plannedSection()->isVisible());
        QVERIFY(tab->emptyLine()->isVisible());
        QVERIFY(tab->cards().empty());

        h.server->holdAnswers = false;
        h.loadWith({declared(2, {2027, 3, 20}, {2027, 3, 22}), declared(1, {2027, 3, 3}, {2027, 3, 7}, K::conference, M::limited)});
        QCOMPARE(tab->cards().size(), std::size_t{2});
        QCOMPARE(tab->cards()[0]->title()->text(), QStringLiteral("Conference \u00B7 limited availability"));
        QCOMPARE(tab->cards()[0]->range()->text(), QStringLiteral("3\u20137 Mar"));
        QCOMPARE(tab->cards()[1]->range()->text(), QStringLiteral("20\u201322 Mar"));
        QVERIFY(!tab->emptyLine()->isVisible());

        // A failed load warns and keeps the list; a server without time away says so plainly.
        h.server->myLists.push_back(std::unexpected(Error::server(500, "The server failed.")));
        tab->refreshButton()->click();
        h.queue.runUntilIdle();
        QCOMPARE(stripText(*tab), QStringLiteral("\u2068The server failed.\u2069"));
        QVERIFY(tab->statusStrip()->isWarning());
        // The warning draws in the warning's ink, after "Refreshing…" drew in the quiet one.
        QCOMPARE(stripInk(*tab), app::Theme::color(DovedeColor::warning).name(QColor::HexArgb));
        QCOMPARE(tab->cards().size(), std::size_t{2});
        h.server->myLists.push_back(std::unexpected(Error::server(404, "Not found.")));
        tab->refreshButton()->click();
        h.queue.runUntilIdle();
        QCOMPARE(stripText(*tab), QStringLiteral("Time away isn't available on this server yet."));
        QVERIFY(!tab->statusStrip()->isWarning());
        QCOMPARE(stripInk(*tab), app::Theme::inkMeta().name(QColor::HexArgb));

        // Signed out: only the heading and the sign-in line.
        h.signOut();
        tab->refresh();
        QVERIFY(tab->signedOutPanel()->isVisible());
        QVERIFY(!tab->refreshButton()->isVisible());
        QVERIFY(!tab->form()->isVisible());
    }

    void addingPicksDaysWithKeyboardAndMouseAndSaves() {
        TabHarness h;
        h.loadWith({});
        auto tab = h.open();
        auto* form = tab->form();
        QCOMPARE(form->title()->text(), QStringLiteral("Add time away"));
        QCOMPARE(form->reasonMenu()->text(), QStringLiteral("Choose a reason"));
        QVERIFY(!form->availabilityMenu()->isEnabled());
        QVERIFY(!form->visibilityNotice()->isVisible());

        // Saving the untouched form is refused with the draft's sentence.
        form->saveButton()->click();
        h.queue.runUntilIdle();
        QVERIFY(form->problemLine()->isVisible());
        QCOMPARE(form->problemLine()->text(), QStringLiteral("Choose a reason."));

        trigger(form->reasonMenu(), "conference");
        QVERIFY(!form->problemLine()->isVisible());
        QCOMPARE(form->availabilityMenu()->text(), QStringLiteral("Limited availability"));
        QVERIFY(form->availabilityMenu()->isEnabled());
        QVERIFY(form->visibilityNotice()->isVisible());

        // The first day with the keyboard: the popup opens on today, Right moves a day on.
        form->firstDayField()->click();
        auto* popup = form->firstDayField()->popup();
        QVERIFY(popup);
        auto* picker = popup->picker();
        QCOMPARE(picker->monthTitle()->text(), QStringLiteral("March 2027"));
        QWidget* focused = picker->focusWidget();
        QCOMPARE(focused->objectName(), QStringLiteral("away-calendar-day-2027-03-01"));
        QTest::keyClick(focused, Qt::Key_Right);
        focused = picker->focusWidget();
        QCOMPARE(focused->objectName(), QStringLiteral("away-calendar-day-2027-03-02"));
        QTest::keyClick(focused, Qt::Key_Return);
        QVERIFY(!form->firstDayField()->isPresented());
        QCOMPARE(form->firstDayField()->text(), QStringLiteral("Tue 2 Mar 2027"));
        // The first full day back moved after it.
        QCOMPARE(form->backDayField()->day(), (CalendarDay{2027, 3, 3}));

        // The day back with the mouse, after paging forward and back.
        form->backDayField()->click();
        picker = form->backDayField()->popup()->picker();
        QVERIFY(picker->cell({2027, 3, 2})->look().shaded);
        picker->findChild<QToolButton*>("away-calendar-next")->click();
        QCOMPARE(picker->monthTitle()->text(), QStringLiteral("April 2027"));
        picker->findChild<QPushButton*>("away-calendar-today")->click();
        QCOMPARE(picker->monthTitle()->text(), QStringLiteral("March 2027"));
        auto* cell = picker->findChild<app::CalendarDayCell*>("away-calendar-day-2027-03-10");
        QVERIFY(cell);
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(form->backDayField()->day(), (CalendarDay{2027, 3, 10}));

        const auto saved = declared(5, {2027, 3, 2}, {2027, 3, 9}, K::conference, M::limited);
        h.server->myLists.push_back(std::vector{saved});
        form->saveButton()->click();
        h.queue.runUntilIdle();
        QCOMPARE(h.server->sent[h.server->sent.size() - 2].operation, std::string("declareAvailability"));
        QCOMPARE(*h.server->sent[h.server->sent.size() - 2].request,
                 (AvailabilityDeclarationRequest{K::conference, M::limited, {2027, 3, 2}, {2027, 3, 9}}));
        // Back to a new draft, the new declaration listed.
        QVERIFY(!tab->draft());
        QCOMPARE(form->reasonMenu()->text(), QStringLiteral("Choose a reason"));
        QCOMPARE(tab->cards().size(), std::size_t{1});
    }

    void theBackDayRuleMovesTheFirstDayAndEditingSavesChanges() {
        TabHarness h;
        const auto existing = declared(1, {2027, 3, 10}, {2027, 3, 12});
        h.loadWith({existing});
        auto tab = h.open();
        tab->cards()[0]->editButton()->click();
        auto* form = tab->form();
        QCOMPARE(form->title()->text(), QStringLiteral("Edit time away"));
        QCOMPARE(form->saveButton()->text(), QStringLiteral("Save changes"));
        QVERIFY(form->cancelEditButton()->isVisible());
        QVERIFY(!tab->cards()[0]->editButton()->isEnabled());
        QVERIFY(tab->cards()[0]->removeButton()->isEnabled());

        // Picking the first day away as the day back moves the first day away before it.
        form->backDayField()->click();
        QTest::mouseClick(form->backDayField()->popup()->picker()->cell({2027, 3, 10}), Qt::LeftButton);
        QCOMPARE(form->firstDayField()->day(), (CalendarDay{2027, 3, 9}));
        QCOMPARE(form->backDayField()->day(), (CalendarDay{2027, 3, 10}));

        h.server->myLists.push_back(std::vector{declared(1, {2027, 3, 9}, {2027, 3, 9})});
        form->saveButton()->click();
        h.queue.runUntilIdle();
        const auto& change = h.server->sent[h.server->sent.size() - 2];
        QCOMPARE(change.operation, std::string("changeAvailability"));
        QCOMPARE(change.id, std::optional(existing.id));
        QVERIFY(!tab->draft());

        // Cancelling an edit keeps the last failure sentence.
        tab->cards()[0]->editButton()->click();
        h.server->declarations.push_back(std::unexpected(Error::server(409, "Conflict.")));
        form->saveButton()->click();
        h.queue.runUntilIdle();
        QCOMPARE(form->problemLine()->text(), QStringLiteral("\u2068Conflict.\u2069"));
        form->cancelEditButton()->click();
        QVERIFY(!tab->draft());
        QCOMPARE(form->problemLine()->text(), QStringLiteral("\u2068Conflict.\u2069"));
    }

    void removingAsksFirstAndKeepsTheCardUntilTheServerAnswers() {
        TabHarness h;
        const auto existing = declared(1, {2027, 3, 10}, {2027, 3, 12});
        h.loadWith({existing});
        auto tab = h.open();

        // Escape cancels the question; nothing is sent.
        tab->cards()[0]->removeButton()->click();
        QVERIFY(tab->removalQuestion());
        QTest::keyClick(tab->removalQuestion(), Qt::Key_Escape);
        h.queue.runUntilIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tab->removalQuestion());

        // The question is the kit's alert, and a removal is not undone: the confirm is not
        // the default, so a stray Return removes nothing; only Return on the confirm itself,
        // with the keys on it, does.
        const auto sentBefore = h.server->sent.size();
        tab->cards()[0]->removeButton()->click();
        auto* question = qobject_cast<app::KitAlert*>(tab->removalQuestion());
        QVERIFY(question);
        auto* confirm = question->findChild<QPushButton*>("away-remove-confirm");
        QVERIFY(confirm);
        QVERIFY(!confirm->hasFocus());
        QVERIFY(question->defaultButton() != confirm);
        question->setFocus();
        QTest::keyClick(question, Qt::Key_Return);
        h.queue.runUntilIdle();
        QVERIFY(question->isVisible());
        QCOMPARE(h.server->sent.size(), sentBefore);
        QCOMPARE(tab->cards().size(), std::size_t{1});
        question->cancelButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tab->removalQuestion());
        h.server->sent.clear();

        // A refused removal puts the card back with the sentence; the edit stays open.
        tab->cards()[0]->editButton()->click();
        h.server->removals.push_back(std::unexpected(Error::server(403, "You cannot remove this.")));
        h.server->holdAnswers = true;
        tab->cards()[0]->removeButton()->click();
        tab->removalQuestion()->findChild<QPushButton*>("away-remove-confirm")->click();
        h.queue.runUntilIdle();
        QCOMPARE(tab->cards().size(), std::size_t{1});
        QVERIFY(!tab->cards()[0]->removeButton()->isEnabled());
        QCOMPARE(tab->form()->saveButton()->text(), QStringLiteral("Saving\u2026"));
        QVERIFY(tab->draft());
        h.server->release(0);
        QCOMPARE(tab->form()->problemLine()->text(), QStringLiteral("\u2068You cannot remove this.\u2069"));
        QVERIFY(tab->cards()[0]->removeButton()->isEnabled());
        QVERIFY(tab->draft());

        // Confirmed: the card and the edit of it go once the server has removed it.
        h.server->holdAnswers = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tab->cards()[0]->removeButton()->click();
        tab->removalQuestion()->findChild<QPushButton*>("away-remove-confirm")->click();
        h.queue.runUntilIdle();
        QVERIFY(tab->cards().empty());
        QVERIFY(!tab->draft());
        QVERIFY(tab->form()->problemLine()->isHidden());
    }

    void theCalendarPopupClosesOnEscapeAndOnAClickOutside() {
        TabHarness h;
        h.loadWith({});
        auto tab = h.open();
        auto* field = tab->form()->firstDayField();
        field->click();
        QVERIFY(field->isPresented());
        QTest::keyClick(field->popup(), Qt::Key_Escape);
        QVERIFY(!field->isPresented());
        field->click();
        auto* popup = field->popup();
        QVERIFY(popup);
        QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
        QVERIFY(!field->isPresented());
        QCOMPARE(tab->form()->firstDayField()->day(), (CalendarDay{2027, 3, 1}));
    }

    // The same, with the events routed as the window system routes them while a popup is
    // open: the key to the popup's focused day, a click to whatever lies under it.
    void theCalendarPopupClosesOnEventsAsTheWindowSystemRoutesThem() {
        TabHarness h;
        h.loadWith({});
        auto tab = h.open();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        auto* field = tab->form()->firstDayField();
        QWindow* window = tab->window()->windowHandle();
        const auto inWindow = [&](QWidget* widget, QPoint at) { return widget->mapTo(tab->window(), at); };

        field->click();
        QVERIFY(field->isPresented());
        QVERIFY(QTest::qWaitForWindowExposed(field->popup()));
        QTest::keyClick(field->popup()->windowHandle(), Qt::Key_Escape);
        QVERIFY(!field->isPresented());

        // A click elsewhere in the window closes it and picks nothing.
        field->click();
        QVERIFY(QTest::qWaitForWindowExposed(field->popup()));
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(tab->form()->title(), QPoint(2, 2)));
        QVERIFY(!field->isPresented());
        QCOMPARE(field->day(), (CalendarDay{2027, 3, 1}));

        // A second click on the field closes it and does not open it again.
        field->click();
        QVERIFY(QTest::qWaitForWindowExposed(field->popup()));
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(field, field->rect().center()));
        QVERIFY(!field->isPresented());
        // Closed, the field opens it on a click as before.
        QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(field, field->rect().center()));
        QVERIFY(field->isPresented());
        field->closePopup();
    }

    // The visibility notice appears once a reason is chosen, in a place kept for it: the Save
    // button stays where the pointer is.
    void choosingAReasonLeavesTheSaveButtonWhereItWas() {
        TabHarness h;
        h.loadWith({});
        auto tab = h.open();
        auto* form = tab->form();
        QCoreApplication::processEvents();
        const QPoint before = form->saveButton()->mapTo(tab.get(), QPoint(0, 0));
        trigger(form->reasonMenu(), "holiday");
        QVERIFY(form->visibilityNotice()->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(form->saveButton()->mapTo(tab.get(), QPoint(0, 0)), before);
    }

    // The reason and availability menus mark the chosen item with the check mark alone: no
    // item is a box to tick, and the mark follows the choice.
    void theChoiceMenusDrawNoCheckBoxes() {
        TabHarness h;
        h.loadWith({});
        auto tab = h.open();
        auto* form = tab->form();
        trigger(form->reasonMenu(), "holiday");
        const auto* availability = form->findChild<QPushButton*>("away-availability");
        QVERIFY(availability != nullptr);
        for (const QPushButton* face : {static_cast<const QPushButton*>(form->reasonMenu()), availability}) {
            QStringList marked;
            for (const QAction* action : face->menu()->actions()) {
                QVERIFY2(!action->isCheckable(), qPrintable(action->objectName()));
                if (app::MenuChoiceLabel::isSelected(action)) marked << action->objectName();
            }
            QCOMPARE(marked.size(), 1);
            if (face == form->reasonMenu()) QCOMPARE(marked.front(), QStringLiteral("holiday"));
        }
        trigger(form->reasonMenu(), "conference");
        QVERIFY(app::MenuChoiceLabel::isSelected(form->reasonMenu()->menu()->findChild<QAction*>("conference")));
        QVERIFY(!app::MenuChoiceLabel::isSelected(form->reasonMenu()->menu()->findChild<QAction*>("holiday")));
    }

    // The menus' choices sit inside their boxes, as the days do, never on the outline.
    void theMenuFacesKeepTheirTextOffTheOutline() {
        TabHarness h;
        h.loadWith({});
        auto tab = h.open();
        for (QWidget* face : {static_cast<QWidget*>(tab->form()->reasonMenu()),
                              static_cast<QWidget*>(tab->form()->firstDayField())}) {
            const QImage picture = face->grab().toImage();
            const qreal scale = picture.devicePixelRatio();
            const auto inkBetween = [&](int from, int to) {
                for (int x = static_cast<int>(from * scale); x < static_cast<int>(to * scale); ++x) {
                    for (int y = static_cast<int>(12 * scale); y < picture.height() - static_cast<int>(12 * scale); ++y) {
                        if (qGray(picture.pixel(x, y)) < 120) return true;
                    }
                }
                return false;
            };
            QVERIFY2(!inkBetween(3, 11), qPrintable(face->objectName()));
            QVERIFY2(inkBetween(12, 60), qPrintable(face->objectName()));
        }
    }
};

QTEST_MAIN(AwayTabTests)
#include "AwayTabTests.moc"
