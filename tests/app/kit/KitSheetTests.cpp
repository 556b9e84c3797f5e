#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>

#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/sheets/KitSheet.hpp"

using namespace dovede::app;

namespace kit_sheet_tests {

// A window of the given size with a sheet over it holding a name field, "Cancel" and a
// default "Create" that counts its presses.
struct NameSheet {
    QWidget window;
    KitSheet* sheet;
    QLineEdit* name;
    QPushButton* cancel;
    QPushButton* create;
    int created = 0;

    explicit NameSheet(QSize size = {900, 700}) {
        window.resize(size);
        window.show();
        sheet = new KitSheet(&window);
        sheet->setFixedWidth(400);
        auto* column = new QVBoxLayout(sheet->body());
        name = new QLineEdit(sheet);
        column->addWidget(name);
        cancel = new QPushButton("Cancel", sheet);
        create = new QPushButton("Create", sheet);
        column->addWidget(cancel);
        column->addWidget(create);
        QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
        QObject::connect(create, &QPushButton::clicked, sheet, [this] { ++created; });
        sheet->setCancelButton(cancel);
        sheet->setDefaultButton(create);
        sheet->open();
        QCoreApplication::processEvents();
    }
};

class KitSheetTests : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // A click on a button that takes the keys only by Tab opens a sheet; once the sheet
    // closes, the keys are on that button (not on what held them before the click), so
    // Space on it opens the sheet again.
    void theKeysComeBackToTheButtonThatOpenedTheSheet() {
        QWidget window;
        window.resize(900, 700);
        auto* behind = new QLineEdit(&window);
        behind->setGeometry(10, 10, 200, 24);
        auto* plus = new QToolButton(&window);
        plus->setAutoRaise(true);
        plus->setGeometry(10, 300, 28, 24);
        QPointer<KitSheet> sheet;
        int opened = 0;
        QObject::connect(plus, &QToolButton::clicked, &window, [&] {
            ++opened;
            sheet = new KitSheet(&window);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            auto* column = new QVBoxLayout(sheet->body());
            column->addWidget(new QLineEdit);
            auto* cancel = new QPushButton("Cancel");
            column->addWidget(cancel);
            QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
            sheet->setCancelButton(cancel);
            sheet->open();
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        behind->setFocus();

        QTest::mouseMove(plus);
        QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(opened, 1);
        QVERIFY(sheet && sheet->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!sheet || !sheet->isVisible());
        QCOMPARE(QApplication::focusWidget(), plus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(opened, 2);
        QVERIFY(sheet && sheet->isVisible());
        // Opened from the keys, closed by Cancel: the keys are back on it again.
        sheet->cancelButton()->click();
        QCOMPARE(QApplication::focusWidget(), plus);
    }

    // Return from the field does what the default button does, only when the button may
    // be pressed; on Cancel it cancels; Escape cancels. Nothing closes the sheet on its own.
    void returnAndEscapeAnswerTheChosenButtons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("createEnabled");
        QTest::addColumn<bool>("focusOnCancel");
        QTest::addColumn<int>("created");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("Return in the field") << int(Qt::Key_Return) << true << false << 1 << true;
        QTest::newRow("Enter in the field") << int(Qt::Key_Enter) << true << false << 1 << true;
        QTest::newRow("Return with Cancel focused") << int(Qt::Key_Return) << true << true << 0 << false;
        QTest::newRow("Return while Create is off") << int(Qt::Key_Return) << false << false << 0 << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true << false << 0 << false;
    }
    void returnAndEscapeAnswerTheChosenButtons() {
        QFETCH(int, key);
        QFETCH(bool, createEnabled);
        QFETCH(bool, focusOnCancel);
        QFETCH(int, created);
        QFETCH(bool, stillOpen);
        NameSheet shown;
        shown.create->setEnabled(createEnabled);
        QWidget* target = focusOnCancel ? static_cast<QWidget*>(shown.cancel) : shown.name;
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(shown.created, created);
        QCOMPARE(shown.sheet->isVisible(), stillOpen);
    }

    // A cancel button that may not be pressed (work under way) keeps the sheet open.
    void escapeWaitsWhileCancelIsOff() {
        NameSheet shown;
        shown.cancel->setEnabled(false);
        QTest::keyClick(shown.name, Qt::Key_Escape);
        QVERIFY(shown.sheet->isVisible());
    }

    // The window is dimmed while the sheet is open and the sheet stands centred over it.
    void theSheetIsCentredOverTheDimmedWindow() {
        NameSheet shown;
        QWidget* scrim = shown.sheet->scrim();
        QVERIFY(scrim != nullptr);
        QVERIFY(scrim->isVisible());
        QCOMPARE(scrim->geometry(), shown.window.rect());
        const QPoint sheetCentre = shown.sheet->geometry().center();
        const QPoint windowCentre = shown.window.rect().center();
        QVERIFY2(std::abs(sheetCentre.x() - windowCentre.x()) <= 1, "not centred across");
        QVERIFY2(std::abs(sheetCentre.y() - windowCentre.y()) <= 1, "not centred down");
        shown.window.resize(1100, 760);
        QCoreApplication::processEvents();
        QCOMPARE(scrim->geometry(), shown.window.rect());
        shown.cancel->click();
        QVERIFY(!scrim->isVisible());
    }

    // The sheet is as tall as its content; on a window too short for it, it is as tall as
    // the window allows and its content scrolls.
    void theHeightFollowsTheContentUpToTheWindow() {
        NameSheet roomy;
        const int natural = roomy.sheet->body()->layout()->totalSizeHint().height();
        QCOMPARE(roomy.sheet->height(), natural);

        NameSheet low({900, 700});
        auto* column = static_cast<QVBoxLayout*>(low.sheet->body()->layout());
        for (int line = 0; line < 40; ++line) {
            auto* text = new QLabel(QStringLiteral("Line %1 of a long explanation that wraps").arg(line));
            text->setWordWrap(true);
            column->addWidget(text);
        }
        // The new labels show on the next turn, and ask for a new layout on the one after.
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        QCOMPARE(low.sheet->height(), 700 - 2 * KitSheet::windowGap);
        auto* scroll = low.sheet->findChild<QScrollArea*>("sheetScroll");
        QVERIFY(scroll != nullptr);
        QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    // An alert's buttons close it and tell which was pressed; the first confirming button
    // answers Return, the cancelling one Escape, and no button carries an icon.
    void anAlertClosesOnItsButtonsAndKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("result");
        QTest::newRow("Return") << int(Qt::Key_Return) << QString("confirm") << int(QDialog::Accepted);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QString("cancel") << int(QDialog::Rejected);
    }
    void anAlertClosesOnItsButtonsAndKeys() {
        QFETCH(int, key);
        QFETCH(QString, pressed);
        QFETCH(int, result);
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto* alert = new KitAlert("Turn on agent reporting?", "Agents then report here.", &window);
        alert->addButton("Turn On", KitAlert::Role::confirm, "confirm");
        alert->addButton("Cancel", KitAlert::Role::cancel, "cancel");
        QSignalSpy finished(alert, &QDialog::finished);
        alert->open();
        QCoreApplication::processEvents();
        for (auto* button : alert->findChildren<QPushButton*>()) QVERIFY(button->icon().isNull());
        QCOMPARE(alert->text(), QString("Turn on agent reporting?"));
        QCOMPARE(alert->informativeText(), QString("Agents then report here."));
        QTest::keyClick(alert, Qt::Key(key));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QCOMPARE(alert->clickedButton()->objectName(), pressed);
    }

    // Return and Space press the button that holds the ring, whatever it does: on Cancel
    // they cancel, on a leave or demo button they leave or start the demo, never the
    // sheet's default instead. The person Tabs to the button first, in a sheet and in an
    // alert, in a window that is active and in one that is not (no window manager made it
    // so, or another window took the keys).
    void returnAndSpacePressTheRingedButton_data() {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("key");
        for (const bool active : {true, false}) {
            const char* state = active ? "active" : "inactive";
            for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
                const char* name = key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "Enter" : "Space";
                for (const char* target : {"cancel", "demo", "create"}) {
                    QTest::addRow("sheet, %s, %s, %s", target, name, state)
                        << QString("sheet") << QString(target) << active << key;
                }
                for (const char* target : {"cancel", "leave"}) {
                    QTest::addRow("alert, %s, %s, %s", target, name, state)
                        << QString("alert") << QString(target) << active << key;
                }
            }
        }
    }
    void returnAndSpacePressTheRingedButton() {
        QFETCH(QString, container);
        QFETCH(QString, target);
        QFETCH(bool, active);
        QFETCH(int, key);
        QWidget window;
        window.resize(900, 700);
        window.show();
        QStringList pressed;
        QPointer<KitSheet> sheet;
        if (container == "sheet") {
            // As the new-project sheet: a name, Cancel, the default Create, and the demo
            // under them.
            sheet = new KitSheet(&window);
            auto* column = new QVBoxLayout(sheet->body());
            auto* name = new QLineEdit(sheet);
            name->setText("Launch");
            column->addWidget(name);
            for (const char* button : {"cancel", "create", "demo"}) {
                auto* made = new QPushButton(button, sheet);
                made->setObjectName(button);
                column->addWidget(made);
                QObject::connect(made, &QPushButton::clicked, [&pressed, button] { pressed << button; });
            }
            QObject::connect(sheet->findChild<QPushButton*>("cancel"), &QPushButton::clicked, sheet, &QDialog::reject);
            sheet->setCancelButton(sheet->findChild<QPushButton*>("cancel"));
            sheet->setDefaultButton(sheet->findChild<QPushButton*>("create"));
        } else {
            // As "Leave Fair crew?": nothing the alert does by Return from elsewhere.
            auto* alert = new KitAlert("Leave Fair crew?", "You lose access to its tasks.", &window);
            for (const auto& [button, role] : {std::pair{"leave", KitAlert::Role::destructive},
                                               std::pair{"cancel", KitAlert::Role::cancel}}) {
                auto* made = alert->addButton(button, role, button);
                QObject::connect(made, &QPushButton::clicked, [&pressed, button] { pressed << button; });
            }
            sheet = alert;
        }
        sheet->open();
        QTRY_VERIFY(window.isActiveWindow());
        QWidget elsewhere;
        if (!active) {
            elsewhere.show();
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
            QVERIFY(!window.isActiveWindow());
        }
        auto* button = sheet->findChild<QPushButton*>(target);
        QVERIFY(button != nullptr);
        for (int press = 0; press < 6 && window.focusWidget() != button; ++press) {
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(button));
        if (active) {
            const QWidget* ring = sheet->focusRing();
            QVERIFY2(ring != nullptr && ring->geometry().contains(button->geometry()), "no ring where the keys are");
        }
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(pressed, QStringList{target});
        QCOMPARE(sheet && sheet->isVisible(), container == "sheet" && target != "cancel");
        delete sheet.data();
    }

    // The ring is drawn whole inside the sheet, whoever holds the ringed control: buttons
    // at both ends of a row inside a column without margins (as a confirmation lays them
    // out) are ringed by the full outset, and buttons at the very edge of a sheet without
    // margins by a ring drawn nearer them there, never cut by the sheet or by their row.
    void theRingIsDrawnWholeInsideTheSheet_data() {
        QTest::addColumn<int>("margin");
        QTest::addColumn<bool>("inBody");
        QTest::addRow("in a padded scrolling body") << 20 << true;
        QTest::addRow("in a body without padding") << 0 << true;
        QTest::addRow("on a padded sheet") << 20 << false;
        QTest::addRow("on a sheet without padding") << 0 << false;
    }
    void theRingIsDrawnWholeInsideTheSheet() {
        QFETCH(int, margin);
        QFETCH(bool, inBody);
        QWidget window;
        window.resize(900, 700);
        window.show();
        auto* sheet = new KitSheet(&window);
        sheet->setFixedWidth(380);
        QWidget* base = inBody ? sheet->body() : static_cast<QWidget*>(sheet);
        auto* outer = new QVBoxLayout(base);
        outer->setContentsMargins(margin, margin, margin, margin);
        auto* content = new QWidget(base);
        outer->addWidget(content);
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new QLabel("Transfer \u201CAlpha\u201D?", content));
        auto* row = new QHBoxLayout;
        auto* cancel = new QPushButton("Cancel", content);
        auto* leave = new QPushButton("Transfer and Leave", content);
        row->addWidget(cancel);
        row->addStretch(1);
        row->addWidget(leave);
        column->addLayout(row);
        sheet->setCancelButton(cancel);
        sheet->open();
        QCoreApplication::processEvents();
        for (QPushButton* button : {cancel, leave}) {
            button->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QWidget* ring = sheet->focusRing();
            QVERIFY2(ring != nullptr, qPrintable(button->text()));
            const QRect ringArea(ring->mapTo(sheet, QPoint(0, 0)), ring->size());
            const QRect control(button->mapTo(sheet, QPoint(0, 0)), button->size());
            QVERIFY2(ringArea.contains(control) && ringArea != control, qPrintable(button->text()));
            // Each widget between the ring and the sheet holds all of it, the sheet too.
            for (const QWidget* at = ring->parentWidget(); at != nullptr; at = at->parentWidget()) {
                const QRect within(ring->mapTo(at, QPoint(0, 0)), ring->size());
                QVERIFY2(at->rect().contains(within), qPrintable(button->text() + " cut by " + at->objectName()));
                if (at == sheet) break;
            }
            if (margin >= 3) {
                QCOMPARE(ringArea, control.adjusted(-3, -3, 3, 3));
            }
        }
        delete sheet;
    }

    // A click on a button or a box leaves the keys where they were, so the ring never hides
    // where Return goes: after a click on a card, Return in the field still creates.
    void aClickLeavesTheKeysWhereTheyWere() {
        QWidget window;
        window.resize(900, 700);
        window.show();
        auto* sheet = new KitSheet(&window);
        auto* column = new QVBoxLayout(sheet->body());
        auto* name = new QLineEdit("Launch");
        auto* card = new QPushButton("Collective board");
        card->setCheckable(true);
        auto* box = new QCheckBox("Use with agents");
        auto* create = new QPushButton("Create");
        for (QWidget* control : {static_cast<QWidget*>(name), static_cast<QWidget*>(card), static_cast<QWidget*>(box),
                                 static_cast<QWidget*>(create)}) {
            column->addWidget(control);
        }
        int created = 0;
        QObject::connect(create, &QPushButton::clicked, [&created] { ++created; });
        sheet->setDefaultButton(create);
        sheet->open();
        QCoreApplication::processEvents();
        QCOMPARE(window.focusWidget(), name);
        QTest::mouseClick(card, Qt::LeftButton);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(card->isChecked() && box->isChecked());
        QCOMPARE(window.focusWidget(), name);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(created, 1);
        QVERIFY(card->isChecked());
    }

    // A confirmation of what cannot be undone is never the default: Return from anywhere
    // but its own button (the alert itself, Cancel's neighbour) leaves it alone; a plain
    // confirmation answers Return from there.
    void onlyAPlainConfirmationAnswersReturn_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirm") << int(KitAlert::Role::confirm) << true;
        QTest::newRow("irreversible") << int(KitAlert::Role::irreversible) << false;
        QTest::newRow("destructive") << int(KitAlert::Role::destructive) << false;
    }
    void onlyAPlainConfirmationAnswersReturn() {
        QFETCH(int, role);
        QFETCH(bool, confirmed);
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto* alert = new KitAlert("Turn on agent reporting?", "This can't be turned off later.", &window);
        auto* confirm = alert->addButton("Turn On", KitAlert::Role(role), "confirm");
        auto* cancel = alert->addButton("Cancel", KitAlert::Role::cancel, "cancel");
        QSignalSpy clicked(confirm, &QPushButton::clicked);
        alert->open();
        QCoreApplication::processEvents();
        QVERIFY(cancel->isVisible());
        alert->setFocus();
        QTest::keyClick(alert, Qt::Key_Return);
        QCOMPARE(clicked.count(), confirmed ? 1 : 0);
        QCOMPARE(alert->isVisible(), !confirmed);
    }

    // The sheet is drawn inside its window, not as a window a window manager would frame;
    // made by a part of the window, it still goes when that part goes.
    void aSheetIsAChildOfItsWindow() {
        QWidget window;
        window.resize(900, 700);
        auto* pane = new QWidget(&window);
        window.show();
        QPointer<KitSheet> sheet = new KitSheet(pane);
        QVERIFY(!sheet->isWindow());
        QCOMPARE(sheet->parentWidget(), &window);
        QVERIFY(!sheet->isVisible());
        auto* column = new QVBoxLayout(sheet->body());
        column->addWidget(new QLabel("A question"));
        sheet->open();
        QCoreApplication::processEvents();
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->isWindow());
        QVERIFY(window.rect().contains(sheet->geometry()));
        // Above the dimmed layer, which is above everything else in the window.
        const QObjectList& stacked = window.children();
        QVERIFY(stacked.indexOf(sheet.data()) > stacked.indexOf(sheet->scrim()));
        QVERIFY(stacked.indexOf(sheet->scrim()) > stacked.indexOf(pane));
        delete pane;
        QVERIFY(sheet.isNull());
    }

    // The caret is in the sheet's first text field (in tab order, passing read-only ones)
    // when it opens, every time it opens; a sheet without one takes the keys itself.
    void theCaretIsInTheFirstFieldOnOpen() {
        QWidget window;
        window.resize(900, 700);
        auto* behind = new QLineEdit(&window);
        window.show();
        behind->setFocus();
        auto* sheet = new KitSheet(&window);
        auto* column = new QVBoxLayout(sheet->body());
        auto* help = new QPushButton("Help");
        auto* shown = new QLineEdit("read only");
        shown->setReadOnly(true);
        auto* first = new QLineEdit;
        auto* second = new QLineEdit;
        for (QWidget* widget : {static_cast<QWidget*>(help), static_cast<QWidget*>(shown),
                                static_cast<QWidget*>(first), static_cast<QWidget*>(second)}) {
            column->addWidget(widget);
        }
        for (int round = 0; round < 2; ++round) {
            sheet->open();
            QCoreApplication::processEvents();
            QCOMPARE(window.focusWidget(), first);
            second->setFocus();
            sheet->reject();
            QCOMPARE(window.focusWidget(), behind);
        }

        // Without a field, the only button has the keys.
        auto* question = new KitAlert("Leave Ops?", QString(), &window);
        QPushButton* cancel = question->addButton("Cancel", KitAlert::Role::cancel);
        question->open();
        QCoreApplication::processEvents();
        QCOMPARE(window.focusWidget(), cancel);
    }

    // An alert opens with the keys on a control a person can see: the plain confirmation
    // on its own button, anything that cannot be undone on Cancel. Tab and Shift+Tab go
    // round its buttons only, a ring around the one that has the keys, whether it stands
    // inside a window or is a window of its own, and even when its window was not the
    // active one (no window manager made it so).
    void anAlertOpensOnASafeButtonAndTabGoesRoundItsButtons_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("inWindow");
        QTest::addColumn<QString>("opensOn");
        for (const bool inWindow : {true, false}) {
            const char* where = inWindow ? "in a window" : "a window of its own";
            QTest::addRow("confirm, %s", where) << int(KitAlert::Role::confirm) << inWindow << QString("confirm");
            QTest::addRow("irreversible, %s", where) << int(KitAlert::Role::irreversible) << inWindow << QString("cancel");
            QTest::addRow("destructive, %s", where) << int(KitAlert::Role::destructive) << inWindow << QString("cancel");
        }
    }
    void anAlertOpensOnASafeButtonAndTabGoesRoundItsButtons() {
        QFETCH(int, role);
        QFETCH(bool, inWindow);
        QFETCH(QString, opensOn);
        QWidget window;
        window.resize(800, 600);
        auto* behind = new QPushButton("Behind", &window);
        window.show();
        // Another window has the keys, as when nothing made this one active.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QPointer<KitAlert> alert = new KitAlert("Leave \u201COps\u201D?", "You lose access to its tasks.",
                                                inWindow ? &window : nullptr);
        alert->addButton("Leave Project", KitAlert::Role(role), "confirm");
        alert->addButton("Cancel", KitAlert::Role::cancel, "cancel");
        alert->open();
        QTRY_VERIFY(alert->window()->isActiveWindow());
        auto* confirm = alert->findChild<QPushButton*>("confirm");
        auto* cancel = alert->findChild<QPushButton*>("cancel");
        QPushButton* first = opensOn == "confirm" ? confirm : cancel;
        QPushButton* second = first == confirm ? cancel : confirm;
        const auto ringsAround = [&](QWidget* control) {
            const QWidget* ring = alert->focusRing();
            if (ring == nullptr || !ring->isVisible()) return false;
            const QRect ringArea(ring->mapTo(alert, QPoint(0, 0)), ring->size());
            const QRect controlArea(control->mapTo(alert, QPoint(0, 0)), control->size());
            return ringArea.contains(controlArea) && ringArea != controlArea;
        };
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY2(ringsAround(first), "no ring where the keys are");
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QPushButton* lands;
        } presses[] = {{Qt::Key_Tab, Qt::NoModifier, second}, {Qt::Key_Tab, Qt::NoModifier, first},
                       {Qt::Key_Backtab, Qt::ShiftModifier, second}, {Qt::Key_Backtab, Qt::ShiftModifier, first}};
        for (const auto& press : presses) {
            QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
            QCOMPARE(QApplication::focusWidget(), press.lands);
            QVERIFY2(ringsAround(press.lands), qPrintable(press.lands->text()));
        }
        QVERIFY(!behind->hasFocus());
        delete alert.data();
    }

    // Return in a sheet presses its default from a check box as from a field; a question
    // about what cannot be undone has no default, and Return on its check box does nothing.
    void returnOnACheckBoxPressesOnlyAPlainDefault_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("confirm") << int(KitAlert::Role::confirm) << true;
        QTest::newRow("irreversible") << int(KitAlert::Role::irreversible) << false;
        QTest::newRow("destructive") << int(KitAlert::Role::destructive) << false;
    }
    void returnOnACheckBoxPressesOnlyAPlainDefault() {
        QFETCH(int, role);
        QFETCH(bool, pressed);
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto* alert = new KitAlert("Turn on agent reporting?", "This can't be turned off later.", &window);
        auto* also = new QCheckBox("Also for new projects");
        alert->addControl(also);
        auto* confirm = alert->addButton("Turn On", KitAlert::Role(role), "confirm");
        alert->addButton("Cancel", KitAlert::Role::cancel, "cancel");
        QSignalSpy clicked(confirm, &QPushButton::clicked);
        alert->open();
        QCoreApplication::processEvents();
        also->setFocus(Qt::TabFocusReason);
        QTest::keyClick(also, Qt::Key_Return);
        QCOMPARE(clicked.count(), pressed ? 1 : 0);
        QVERIFY(!also->isChecked());
    }

    // Tab goes round the sheet's controls and never reaches the window behind.
    void tabStaysInsideTheSheet() {
        NameSheet shown;
        auto* behind = new QLineEdit(&shown.window);
        behind->show();
        shown.sheet->raise();
        QList<QWidget*> visited;
        for (int press = 0; press < 6; ++press) {
            QWidget* focused = shown.window.focusWidget();
            QVERIFY(focused != nullptr);
            QTest::keyClick(focused, Qt::Key_Tab);
            visited.append(shown.window.focusWidget());
        }
        QVERIFY(!visited.contains(behind));
        for (QWidget* widget : visited) QVERIFY(shown.sheet->isAncestorOf(widget));
        for (QWidget* control : {static_cast<QWidget*>(shown.name), static_cast<QWidget*>(shown.cancel),
                                 static_cast<QWidget*>(shown.create)}) {
            QVERIFY(visited.contains(control));
        }
    }

    // A button the sheet gains after it opened (a Copy shown once there is something to
    // copy) takes Return only as the others do, when it holds the keys: Return from the
    // field still does what the sheet's default does.
    void aButtonAddedAfterOpeningTakesReturnOnlyWithTheKeys() {
        NameSheet shown;
        auto* column = static_cast<QVBoxLayout*>(shown.sheet->body()->layout());
        auto* copy = new QPushButton("Copy");
        column->addWidget(copy);
        auto* later = new QPushButton("Check status", shown.sheet->body());
        column->addWidget(later);
        QCoreApplication::processEvents();
        int copies = 0;
        QObject::connect(copy, &QPushButton::clicked, [&copies] { ++copies; });
        QObject::connect(later, &QPushButton::clicked, [&copies] { ++copies; });
        for (QPushButton* button : {copy, later}) {
            QVERIFY(button->isVisible());
            QVERIFY(!button->autoDefault());
            shown.name->setFocus();
            QTest::keyClick(shown.name, Qt::Key_Return);
        }
        QCOMPARE(copies, 0);
        QCOMPARE(shown.created, 2);
        for (QPushButton* button : {copy, later}) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
        }
        QCOMPARE(copies, 2);
        QCOMPARE(shown.created, 2);
    }

    // Titles and messages carry names people typed: never read as markup.
    void anAlertShowsItsTextsAsTyped() {
        QWidget window;
        KitAlert alert("Leave <b>Ops</b>?", "Tom & <i>Ann</i>", &window);
        for (auto* label : alert.findChildren<QLabel*>()) QCOMPARE(label->textFormat(), Qt::PlainText);
    }
};

}  // namespace kit_sheet_tests

using kit_sheet_tests::KitSheetTests;
QTEST_MAIN(KitSheetTests)
#include "KitSheetTests.moc"
