#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>
#include <vector>

#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/screens/headsup/HeadsUpDecisionSection.hpp"
#include "app/screens/tasks/inspector/BlockerEditorSection.hpp"
#include "app/screens/tasks/inspector/DraftAssumptionRow.hpp"
#include "support/ShownWidgetHost.hpp"

using namespace dovede;
using namespace dovede::app;

namespace written_text_bound_tests {

// One editor of a teammate's short text, shown at the column's width.
struct Editor {
    const char* name;
    // Makes the widget holding the editor.
    std::function<QWidget*()> make;
    std::function<ScrollableDovedeTextEditor*(QWidget*)> editor;
    // Gives the editor a stored text, as its screen does.
    std::function<void(QWidget*, const QString&)> show;
    const char* notice;
    const char* word;
};

std::vector<Editor> editors() {
    return {
        {"a blocker's what",
         [] {
             auto* section = new BlockerEditorSection;
             section->setValues(BlockerKind::dependency, QString(), QString());
             return section;
         },
         [](QWidget* w) { return static_cast<BlockerEditorSection*>(w)->whatEditor(); },
         [](QWidget* w, const QString& text) {
             static_cast<BlockerEditorSection*>(w)->setValues(BlockerKind::dependency, QString(), text);
         },
         "blockerWhatNotice", "description"},
        {"an assumption's title", [] { return new DraftAssumptionRow(DraftAssumption::make("", "")); },
         [](QWidget* w) { return static_cast<DraftAssumptionRow*>(w)->titleEditor(); },
         [](QWidget* w, const QString& text) {
             auto* row = static_cast<DraftAssumptionRow*>(w);
             DraftAssumption draft = row->draft();
             draft.title = text.toStdString();
             row->setDraft(draft);
         },
         "draftAssumptionTitleNotice", "title"},
        {"a decision's reason",
         [] {
             return new HeadsUpDecisionSection(
                 {"Your decision", std::nullopt, "Add a reason", "Holds", "Pause", TextField::challengeReason});
         },
         [](QWidget* w) { return static_cast<HeadsUpDecisionSection*>(w)->editor(); },
         [](QWidget* w, const QString& text) { static_cast<HeadsUpDecisionSection*>(w)->setReason(text); },
         "headsUpDecisionNotice", "reason"},
        {"a response's note",
         [] {
             return new HeadsUpDecisionSection(
                 {"Your response", std::nullopt, "Explain", "Reworked", "Drop", TextField::assumptionNote});
         },
         [](QWidget* w) { return static_cast<HeadsUpDecisionSection*>(w)->editor(); },
         [](QWidget* w, const QString& text) { static_cast<HeadsUpDecisionSection*>(w)->setReason(text); },
         "headsUpDecisionNotice", "note"},
    };
}

void paste(QWidget* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

class WrittenTextBoundTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A paste past the bound keeps the first 1,000 characters (two UTF-16 units for each
    // character outside the basic plane: characters are counted, not units), and the line
    // under the field says so in the field's own word; the next letter kept whole takes
    // the line away.
    void aPastePastTheBoundIsCutAndSaidSo() {
        for (const auto& e : editors()) {
            QWidget* widget = e.make();
            testing::ShownWidgetHost host{widget, 380};
            ScrollableDovedeTextEditor* editor = e.editor(widget);
            QLabel* line = widget->findChild<QLabel*>(e.notice);
            QVERIFY2(line != nullptr, e.name);
            QVERIFY2(!line->isVisible(), e.name);
            QString pasted = QString::fromUtf16(u"\U0001F600");
            for (int count = 1; count < 1'500; ++count) pasted += u'x';
            paste(editor->editor(), pasted);
            const QString kept = editor->text();
            QVERIFY2(kept.startsWith(QString::fromUtf16(u"\U0001F600x")), e.name);
            QCOMPARE(kept.size(), 1'001);
            QVERIFY2(line->isVisible(), e.name);
            QCOMPARE(line->text(), QString("Cut to fit: a %1 holds up to 1,000 characters.").arg(e.word));
            QTest::keyClick(editor->editor(), Qt::Key_Backspace);
            QVERIFY2(!line->isVisible(), e.name);
        }
    }

    // A teammate's text from before the bound shows whole: nothing is cut that the person
    // did not add, and an addition to it is refused and said so.
    void storedTextPastTheBoundShowsWhole() {
        for (const auto& e : editors()) {
            QWidget* widget = e.make();
            testing::ShownWidgetHost host{widget, 380};
            const QString stored(1'500, u's');
            e.show(widget, stored);
            ScrollableDovedeTextEditor* editor = e.editor(widget);
            QCOMPARE(editor->text(), stored);
            QLabel* line = widget->findChild<QLabel*>(e.notice);
            QVERIFY2(!line->isVisible(), e.name);
            editor->editor()->moveCursor(QTextCursor::End);
            editor->editor()->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(editor->editor(), Qt::Key_A);
            QCOMPARE(editor->text(), stored);
            QVERIFY2(line->isVisible(), e.name);
            QCOMPARE(line->text(), QString("The %1 is full: it holds up to 1,000 characters.").arg(e.word));
        }
    }
};

}  // namespace written_text_bound_tests

using written_text_bound_tests::WrittenTextBoundTests;

QTEST_MAIN(WrittenTextBoundTests)
#include "WrittenTextBoundTests.moc"
