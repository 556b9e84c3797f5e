/*
 * Drives the kit's widgets the way a person or a screen would, with keys, clicks, hover, focus and
 * new data, and checks what they then show through their accessors, geometry and grabbed pixels.
 * Most tests put a fresh widget in a shown host window, since focus, layout and visibility settle
 * only there. Signal spies tell edits made by the user from values set in code. Animated widgets
 * run on a virtual scheduler that the test advances by hand, so midway states are exact and
 * nothing waits on a real clock.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "app/platform/Symbols.hpp"
#include "app/kit/CollectiveCapsule.hpp"
#include "app/screens/tasks/board/ColumnCreateTaskButton.hpp"
#include "app/kit/MarkDoneButton.hpp"
#include "app/kit/BlockerKindMenu.hpp"
#include "app/kit/DoneClearConfettiOverlay.hpp"
#include "app/kit/DovedeField.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/EditorSubsection.hpp"
#include "app/kit/text/ElidedTextLabel.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/kit/FlowLayout.hpp"
#include "app/kit/text/MenuChoiceLabel.hpp"
#include "app/kit/RelationshipPill.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/kit/SignalGlyphView.hpp"
#include "app/kit/TaskRelationshipsPanel.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"
#include "app/kit/text/WrappingLabel.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/SharedSignalMetaTypes.hpp"
#include "support/ShownWidgetHost.hpp"

using namespace dovede;
using namespace dovede::app;

namespace kit_widgets_tests {

using Host = testing::ShownWidgetHost;


// Searches the whole tree below root, hidden labels included, so an empty result means no label of
// that name is left there, not merely that none is visible. The texts come in object tree order,
// which the callers compare against ordered lists; creating the labels in another order would
// change the result even if the screen looked the same.
QStringList labelTexts(QWidget* root, const QString& objectName) {
    QStringList texts;
    for (auto* label : root->findChildren<QLabel*>(objectName)) texts << label->text();
    return texts;
}


// QtTest finds the tests through the private slots: initTestCase runs once before them, and a slot
// with a twin ending in _data runs once per row that the twin adds.
class KitWidgetsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        Symbols::installTheme();
        // Signal spies keep each argument as a QVariant, and the tests read these two types back
        // with value(), so the meta-type system has to know them before the first spy records a
        // signal.
        qRegisterMetaType<std::optional<dovede::BlockerKind>>();
        qRegisterMetaType<dovede::AssumptionID>();
    }

    // Every focusable control the kit paints itself shows where the keyboard is.
    void focusableControlsShowAFocusMark_data() {
        QTest::addColumn<QString>("control");
        // These names select the branch in the test below. Its last branch has no check of its
        // own, so a name added here without a branch there would silently build a capsule.
        for (const char* name : {"field", "text editor", "mark done", "create task", "capsule"}) {
            QTest::addRow("%s", name) << QString::fromLatin1(name);
        }
    }

    // Grabs the control once while another widget has the focus and once while it has the focus
    // itself, and requires the two pictures to differ.
    void focusableControlsShowAFocusMark() {
        QFETCH(QString, control);
        QWidget* widget = nullptr;
        // Kept apart from widget because a composite takes the focus in an inner child while the
        // picture is taken of the outer widget.
        QWidget* focusTarget = nullptr;
        if (control == "field") {
            widget = focusTarget = new DovedeField(42);
        } else if (control == "text editor") {
            auto* editor = new ScrollableDovedeTextEditor("What is this task about?", 96);
            widget = editor;
            // The keyboard goes to the inner editor, yet the mark is looked for on the whole
            // wrapper, frame included.
            focusTarget = editor->editor();
        } else if (control == "mark done") {
            auto* button = new MarkDoneButton();
            button->setText("Done");
            widget = focusTarget = button;
        } else if (control == "create task") {
            widget = focusTarget = new ColumnCreateTaskButton(WorkLane::backlog);
        } else {
            auto* capsule = new CollectiveCapsule(10, 5);
            capsule->setText("Take");
            widget = focusTarget = capsule;
        }
        // Somewhere for the focus to rest. Without a second focusable widget the control could
        // already hold the focus when the resting picture is taken, and both pictures would be
        // alike.
        QWidget* other = new QLineEdit;
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(widget);
        layout->addWidget(other);
        Host host(column);
        host.window.activateWindow();
        // hasFocus() is true only in the active window, so the focus checks below would fail if
        // they ran before activation.
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        QVERIFY(focusTarget->focusPolicy() != Qt::NoFocus);
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        const QImage resting = widget->grab().toImage();
        focusTarget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(focusTarget->hasFocus());
        // Lets updates queued by the focus change run before the second picture is taken.
        QCoreApplication::processEvents();
        // Compares whole images, so it asks for some visible change without fixing how the mark
        // looks.
        QVERIFY(widget->grab().toImage() != resting);
    }

    void placeholderShowsOnlyWhileTheEditorIsEmpty() {
        auto* editor = new ScrollableDovedeTextEditor("What is this task about?", 96);
        Host host(editor);
        QSignalSpy edits(editor, &ScrollableDovedeTextEditor::textEdited);
        QVERIFY(editor->placeholder()->isVisible());
        QCOMPARE(editor->placeholder()->text(), QString("What is this task about?"));
        // Plain text format keeps a prompt containing markup characters from being rendered as
        // rich text.
        QCOMPARE(editor->placeholder()->textFormat(), Qt::PlainText);

        editor->editor()->setFocus();
        QTest::keyClick(editor->editor(), Qt::Key_A);
        QVERIFY(!editor->placeholder()->isVisible());
        QTest::keyClick(editor->editor(), Qt::Key_Backspace);
        QVERIFY(editor->placeholder()->isVisible());
        QTest::keyClicks(editor->editor(), "   ");
        QVERIFY2(!editor->placeholder()->isVisible(), "spaces are text");
        // One edit per key: the A, the Backspace and three spaces make 1 + 1 + 3 = 5.
        QCOMPARE(edits.count(), 5);
        QCOMPARE(edits.last().at(0).toString(), QString("   "));

        editor->setText("");
        QVERIFY(editor->placeholder()->isVisible());
        QCOMPARE(edits.count(), 5);  // setting the text is not an edit
    }

    void aLongPromptWrapsInsideTheField() {
        auto* editor = new ScrollableDovedeTextEditor(
            "Add a reason — the person who raised this will see it, and so will everyone it tags.", 62);
        Host host(editor);
        // Narrows the field so that the prompt cannot fit on one line; the height stays at the 62
        // it was built with.
        editor->resize(300, 62);
        QCoreApplication::processEvents();
        const QRect prompt = editor->placeholder()->geometry();
        QVERIFY(editor->placeholder()->wordWrap());
        QVERIFY2(editor->rect().contains(prompt), "the prompt stays inside the field");
        // Pins the prompt's inset, 13 pixels from the left and 14 from the top.
        QCOMPARE(prompt.topLeft(), QPoint(13, 14));
        // Two lines at least: the text is wider than the room left for it.
        QVERIFY(prompt.height() > editor->placeholder()->fontMetrics().height());
    }

    void theEditorKeepsItsHeightWhateverItsText() {
        auto* editor = new ScrollableDovedeTextEditor("Prompt", 96);
        Host host(editor);
        // Forty lines cannot fit in 96 pixels, so an editor that grew with its text would fail the
        // height check.
        editor->setText(QString("A long line of words.\n").repeated(40));
        QCoreApplication::processEvents();
        QCOMPARE(editor->height(), 96);
        // A range above zero shows that the overflow can be scrolled to rather than being cut off.
        QVERIFY(editor->editor()->verticalScrollBar()->maximum() > 0);
    }

    void emptyStateDetailIsCutAtThreeLinesAndLeading() {
        // The sentence has 50 characters with its trailing space, so twelve of them make 600, far
        // more than three lines hold at a width of 300.
        const QString detail = QString("Tasks you finish show up here once they are done. ").repeated(12);
        auto* empty = new EmptyStateView("Nothing done yet", detail, "checkmark.circle");
        Host host(empty, 300);
        ElidedTextLabel* label = empty->detail();
        QCOMPARE(label->visibleLines().size(), 3);
        QVERIFY(label->isElided());
        QVERIFY(label->visibleLines().last().endsWith(QChar(0x2026)));
        QCOMPARE(label->height(), 3 * label->fontMetrics().lineSpacing());
        // Eliding affects only what is drawn; the label still returns the full text.
        QCOMPARE(label->text(), detail);
        QCOMPARE(empty->icon()->x(), 0);
        QCOMPARE(empty->title()->x(), 0);
        QCOMPARE(label->x(), 0);
        QCOMPARE(empty->icon()->size(), QSize(42, 42));

        // A shorter text has to clear the earlier cut, so the lines and the elided flag must be
        // worked out again on each change.
        label->setText("Short.");
        QCOMPARE(label->visibleLines(), QStringList{"Short."});
        QVERIFY(!label->isElided());
    }

    void aWrappingLabelAtItsPreferredWidthKeepsItsTextOnOneLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("italic");
        QTest::newRow("upright") << QString("Private linked task") << false;
        QTest::newRow("italic") << QString("Private linked task") << true;
        // An italic f leans past its own advance, so a width hint summed from advances alone can
        // come out too narrow for the last word.
        QTest::newRow("italic ending in f") << QString("Write the brief") << true;
    }
    void aWrappingLabelAtItsPreferredWidthKeepsItsTextOnOneLine() {
        QFETCH(QString, text);
        QFETCH(bool, italic);
        app::WrappingLabel label(text);
        label.setWordWrap(true);
        QFont font = label.font();
        // A fractional size tends to give fractional text widths, where a hint rounded down would
        // push the last word onto a second line.
        font.setPointSizeF(13.5);
        font.setItalic(italic);
        label.setFont(font);
        label.resize(label.sizeHint());
        QCOMPARE(label.visibleLines(), QStringList{text});
        // The height asked for at the hinted width must agree with the single line laid out above,
        // or a parent layout would reserve a second, empty line.
        QCOMPARE(label.heightForWidth(label.sizeHint().width()), label.fontMetrics().lineSpacing());
    }

    void theFlowLayoutNeverWraps() {
        auto* row = new FlowLayout(6);
        for (int i = 0; i < 20; ++i) row->addItem(new RelationshipPill(QString("Person %1 · Role").arg(i), "person"));
        Host host(row, 240);
        QCOMPARE(row->count(), 20);
        QCOMPARE(host.window.width(), 240);
        const auto items = row->items();
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i]->geometry().center().y(), items[0]->geometry().center().y());
            // Positions follow the preferred width, not the actual one. If an item starts at 0 and
            // prefers 100, the next starts at 0 + 100 + 6 = 106. The rule therefore still holds
            // after the narrowed item and for the hidden ones past it.
            if (i > 0) QCOMPARE(items[i]->x(), items[i - 1]->x() + items[i - 1]->sizeHint().width() + 6);
        }
        QCOMPARE(row->height(), items[0]->height());
        // Not wrapped, and never cut without an ellipsis: the item at the row's end is
        // narrowed (its text elides), those past it are not shown.
        int shown = 0;
        for (auto* item : items) {
            if (item->isHidden()) continue;
            ++shown;
            // right() is the last pixel inside the item, so in a row 240 wide the largest value
            // allowed is 239.
            QVERIFY(item->geometry().right() < row->width());
        }
        // Both bounds matter: something must be shown, and twenty pills must be too many for this
        // width, or the cut at the end would go untested.
        QVERIFY(shown > 0 && shown < items.size());
    }

    // Checks the menu in three states: nothing chosen, a choice made through its action, and a
    // choice cleared from code.
    void blockerMenuOffersFiveChoicesAndChecksTheChosenOne() {
        auto* menu = new BlockerKindMenu();
        Host host(menu);
        QSignalSpy chosen(menu, &BlockerKindMenu::selectionChosen);
        const auto actions = menu->menu()->actions();
        QStringList titles;
        for (QAction* action : actions) titles << action->text();
        QCOMPARE(titles, (QStringList{"None", "Dependency", "Decision Needed", "Meeting Required", "Review"}));
        QCOMPARE(menu->face()->title(), QString("None"));
        // An empty selection is a choice of its own: the None entry carries the mark and the icon.
        QVERIFY(MenuChoiceLabel::isSelected(actions[0]));
        QVERIFY(!actions[0]->icon().isNull());
        for (int i = 1; i < 5; ++i) {
            QVERIFY(!MenuChoiceLabel::isSelected(actions[i]));
            QVERIFY(actions[i]->icon().isNull());
        }

        // Index 3 is Meeting Required in the title list above, which must come out as
        // BlockerKind::meeting in the signal, the selection and the face alike.
        actions[3]->trigger();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).value<std::optional<BlockerKind>>(), std::optional(BlockerKind::meeting));
        QCOMPARE(menu->selection(), std::optional(BlockerKind::meeting));
        QCOMPARE(menu->face()->title(), QString("Meeting Required"));
        // Fetched again rather than reusing the earlier list, so the check holds whether the menu
        // updates its actions or replaces them.
        const auto after = menu->menu()->actions();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(MenuChoiceLabel::isSelected(after[i]), i == 3);
            QCOMPARE(after[i]->icon().isNull(), i != 3);
        }

        menu->setSelection(std::nullopt);
        // Still the one signal from the trigger: setting the selection from code updates the face
        // but does not announce a choice.
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(menu->face()->title(), QString("None"));
    }

    void visibleMenuLabelTruncatesItsTitleAndKeepsTheChevron() {
        auto* face = new VisibleMenuLabel(QString("A very long choice title that cannot fit ").repeated(4));
        Host host(face, 220);
        QVERIFY(face->displayedTitle().endsWith(QChar(0x2026)));
        QVERIFY(face->chevronRect().right() < face->width());
        // The chevron starts beyond the width of the drawn title, so the two do not overlap.
        QVERIFY(face->chevronRect().left() > face->fontMetrics().horizontalAdvance(face->displayedTitle()));
        QVERIFY(face->height() >= 42);

        // In Qt button and label texts a single ampersand marks a mnemonic. The title must keep it
        // as a plain character, both on screen and for accessibility, and must not turn it into a
        // shortcut.
        face->setTitle("R&D");
        QCOMPARE(face->displayedTitle(), QString("R&D"));
        QCOMPARE(face->accessibleName(), QString("R&D"));
        QVERIFY(face->shortcut().isEmpty());
    }

    void fieldsAndSubsectionsKeepTheirMinimumHeights() {
        auto* field = new DovedeField(80);
        Host fieldHost(field);
        QCOMPARE(field->height(), 80);
        // A tall field starts its text at the top, where a plain QLineEdit would centre it
        // vertically.
        QCOMPARE(field->alignment(), Qt::AlignLeft | Qt::AlignTop);

        auto* subsection = new EditorSubsection("Blocker");
        Host subsectionHost(subsection);
        QCOMPARE(subsection->box()->height(), 24);
        QCOMPARE(subsection->box()->width(), 360);
        QCOMPARE(subsection->title()->text(), QString("Blocker"));
    }

    void aFieldInsideAStyledPanelDrawsTheKitsFill() {
        // A panel with a style sheet of its own polishes the fields inside it again: the
        // field must still draw the kit's fill, not the system's white base over it.
        auto* panel = new QWidget;
        panel->setObjectName("styledPanel");
        panel->setStyleSheet("#styledPanel { background: #f4f1ea; border-radius: 12px; }");
        auto* layout = new QVBoxLayout(panel);
        auto* field = new DovedeField(42);
        // Screens name their fields for the tests and the tour.
        field->setObjectName("profileName");
        layout->addWidget(field);
        Host host(panel);
        const QImage picture = field->grab().toImage();
        // The field is empty, so its middle pixel shows the fill and no text. name() gives only
        // red, green and blue, so alpha plays no part in the comparison.
        QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2).name(), Theme::field().name());
    }

    void glyphHoverWidensAndShowsTheLabel_data() {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("restingText");
        QTest::addRow("with detail") << "3h" << "3h";
        // An empty detail stands for a signal without one; the test then leaves the optional unset
        // instead of storing an empty string.
        QTest::addRow("without detail") << "" << "";
    }
    void glyphHoverWidensAndShowsTheLabel() {
        QFETCH(QString, detail);
        QFETCH(QString, restingText);
        CardSignal signal;
        signal.icon = "exclamationmark.octagon";
        signal.tone = SignalTone::critical;
        if (!detail.isEmpty()) signal.detail = detail.toStdString();
        signal.label = "Waiting on <b>Ana</b> for a decision that keeps getting postponed";
        // Built without a scheduler, the glyph takes its hovered width at once, so the sizes can
        // be read straight after the event.
        SignalGlyphView glyph(signal);
        glyph.adjustSize();
        QCOMPARE(glyph.shownText(), restingText);
        QCOMPARE(glyph.horizontalPadding(), 5);
        const int restingWidth = glyph.sizeHint().width();

        // The glyph is never shown here, so the enter and leave events are sent by hand instead of
        // moving a pointer.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&glyph, &enter);
        QVERIFY(glyph.hovering());
        QCOMPARE(glyph.shownText(), QString::fromStdString(signal.label));
        QCOMPARE(glyph.horizontalPadding(), 10);
        QVERIFY(glyph.sizeHint().width() > restingWidth);
        // Measured against a second glyph that is not hovered: the long label may widen the glyph
        // but must not wrap and make it taller.
        QCOMPARE(glyph.sizeHint().height(), SignalGlyphView(signal).sizeHint().height());  // one line
        // Qt guesses whether a tooltip is rich text, so the label has to be escaped for its tags
        // to appear as typed.
        QVERIFY(glyph.toolTip().contains("&lt;b&gt;Ana&lt;/b&gt;"));  // the label stays plain text

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&glyph, &leave);
        QCOMPARE(glyph.shownText(), restingText);
        // Leaving must restore the exact resting width, or neighbours laid out around the glyph
        // would stay displaced.
        QCOMPARE(glyph.sizeHint().width(), restingWidth);
    }

    void glyphHoverEasesOutOnTheScheduler() {
        // Declared before the glyphs that are handed its address, so it is destroyed after them.
        VirtualScheduler scheduler;
        CardSignal signal;
        signal.icon = "calendar";
        signal.label = "Design review on Friday";
        SignalGlyphView glyph(signal, &scheduler);
        const int resting = glyph.sizeHint().width();
        glyph.setHovering(true);
        // No virtual time has passed yet, so the widening has to start from the resting width
        // without a jump.
        QCOMPARE(glyph.sizeHint().width(), resting);
        scheduler.advance(0.09);
        const int midway = glyph.sizeHint().width();
        QVERIFY(midway > resting);
        scheduler.advance(0.1);
        QVERIFY(glyph.sizeHint().width() > midway);
        // After 0.09 + 0.1 = 0.19 the glyph has finished and left nothing scheduled; an idle glyph
        // must not keep asking for frames.
        QCOMPARE(scheduler.pendingCount(), std::size_t(0));

        // With the last argument true the glyph skips the easing: it reaches the full width
        // without the scheduler being advanced.
        SignalGlyphView reduced(signal, &scheduler, true);
        reduced.setHovering(true);
        QCOMPARE(reduced.sizeHint().width(), glyph.sizeHint().width());
    }

    void confettiFliesOutOnTheSchedulerAndStaysOutOfAccessibility() {
        // Declared before the board, so it outlives the overlay, which the board deletes as its
        // child.
        VirtualScheduler scheduler;
        QWidget board;
        board.resize(300, 300);
        auto* overlay = new DoneClearConfettiOverlay(scheduler, &board);
        overlay->setGeometry(board.rect());
        board.show();
        const UUID first = UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF").value();
        overlay->setBursts({DoneClearParticleBurst{first, BoardPoint{100, 100}, 18}});
        QCOMPARE(overlay->progress(first), 0.0);
        scheduler.advance(0.36);
        const UUID second = UUID::parse("1B4E28BA-2FA1-11D2-883F-0016D3CCA427").value();
        // The first burst is passed again with the same id and must carry on its flight instead of
        // starting over. The flights are staggered: the first runs from 0 to 0.72, the second from
        // 0.36 to 1.08.
        overlay->setBursts({DoneClearParticleBurst{first, BoardPoint{100, 100}, 18},
                            DoneClearParticleBurst{second, BoardPoint{50, 50}, 12}});
        const double midway = overlay->progress(first);
        QVERIFY(midway > 0.5 && midway < 1.0);  // ease-out: more than half the way at half the time
        QCOMPARE(overlay->progress(second), 0.0);  // a new burst starts its own flight
        scheduler.advance(0.36);
        QCOMPARE(overlay->progress(first), 1.0);
        scheduler.advance(0.36);
        QCOMPARE(overlay->progress(second), 1.0);
        scheduler.advance(0.05);  // the frame in flight when the last burst landed
        QCOMPARE(scheduler.pendingCount(), std::size_t(0));  // no frames once every burst has landed

        QVERIFY(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(overlay);
        QVERIFY(accessible != nullptr);
        // The overlay is only decoration, so assistive technology must see it as invisible and
        // find no children under it.
        QVERIFY(accessible->state().invisible);
        QCOMPARE(accessible->childCount(), 0);
    }

    void relationshipsPanelShowsEmptyAndFilledTexts() {
        auto* panel = new TaskRelationshipsPanel();
        Host host(panel);
        QCOMPARE(labelTexts(panel, "fieldLabel"), (QStringList{"Linked people", "Assumptions"}));
        QCOMPARE(labelTexts(panel, "relationshipEmptyText"),
                 (QStringList{"No one linked yet", "No assumptions linked to this task"}));

        TaskRelationshipsPresentation presentation;
        // The second person has nothing after the separator; the pill must show the given text
        // unchanged, trailing space included.
        presentation.people = {{PersonID("person.ana"), "Ana \u00B7 Design"}, {PersonID("person.bo"), "Bo \u00B7 "}};
        presentation.assumptions = {{AssumptionID("assumption.1"), "<i>Budget</i> holds", "Challenged"}};
        panel->setPresentation(presentation);
        QCoreApplication::processEvents();
        // labelTexts also finds hidden labels, so the placeholders have to be gone from the panel
        // and not just hidden.
        QVERIFY(labelTexts(panel, "relationshipEmptyText").isEmpty());
        QStringList pills;
        for (auto* pill : panel->findChildren<RelationshipPill*>()) pills << pill->text();
        QCOMPARE(pills, (QStringList{"Ana \u00B7 Design", "Bo \u00B7 "}));
        QCOMPARE(labelTexts(panel, "assumptionTitle"), QStringList{"<i>Budget</i> holds"});
        // Plain text format makes the title show its tags literally instead of in italics.
        QCOMPARE(panel->findChild<QLabel*>("assumptionTitle")->textFormat(), Qt::PlainText);
        QCOMPARE(labelTexts(panel, "assumptionState"), QStringList{"Challenged"});

        QSignalSpy activated(panel, &TaskRelationshipsPanel::assumptionActivated);
        QWidget* row = panel->findChild<QWidget*>("assumptionRow");
        // Clicks near the row's corner, so the row itself has to respond and not only the texts
        // inside it.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).value<AssumptionID>(), AssumptionID("assumption.1"));

        auto* preview = new CreateTaskRelationshipsPreview();
        Host previewHost(preview);
        // The preview uses the same object name for different wording, since nothing can be linked
        // before the task exists.
        QCOMPARE(labelTexts(preview, "relationshipEmptyText"),
                 (QStringList{"Link people after the task is created", "Create assumptions after this task exists"}));
    }
};

}  // namespace kit_widgets_tests

using kit_widgets_tests::KitWidgetsTests;

// Supplies main() with an application object, which widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(KitWidgetsTests)
#include "KitWidgetsTests.moc"
