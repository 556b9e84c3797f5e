#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "app/kit/DovedeField.hpp"
#include "app/kit/ScrollableDovedeTextEditor.hpp"
#include "app/screens/tasks/inspector/TaskForm.hpp"
#include "support/ShownWidgetHost.hpp"

using namespace dovede;
using namespace dovede::app;

namespace task_text_bound_tests {

constexpr int summaryLimit = 65'536;
constexpr int titleLimit = 1'000;

// The inspector's form at the column's width.
struct Form {
    TaskForm* form = new TaskForm(120);
    testing::ShownWidgetHost host{form, 380};

    QPlainTextEdit* summary() const { return form->summaryEditor()->editor(); }
    QLabel* line(const char* name) const { return form->findChild<QLabel*>(name); }
};

void paste(QWidget* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

int utf8Bytes(const QString& text) { return static_cast<int>(text.toUtf8().size()); }

class TaskTextBoundTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A paste past the summary's limit goes in as far as it fits, on a whole character,
    // and the line under the field says it was cut.
    void aPastePastTheSummaryLimitIsCutAndSaidSo() {
        Form shown;
        shown.form->setSummary(QString(summaryLimit - 9, u'a'));
        QSignalSpy edited(shown.form, &TaskForm::summaryEdited);
        shown.summary()->moveCursor(QTextCursor::End);
        // Eight letters and then "é", two bytes each: 9 bytes of room keep the eight and
        // leave the byte that would split an "é".
        paste(shown.summary(), QString("bbbbbbbb") + QString(8, QChar(0xE9)));
        QString kept = shown.form->summaryEditor()->text();
        QCOMPARE(utf8Bytes(kept), summaryLimit - 1);
        QVERIFY(kept.endsWith("abbbbbbbb"));
        QVERIFY(!edited.isEmpty());
        QCOMPARE(edited.last().at(0).toString(), kept);
        QLabel* line = shown.line("taskSummaryNotice");
        QVERIFY(line != nullptr);
        QVERIFY(line->isVisible());
        QVERIFY(line->text().contains("65,536"));

        // A letter that fits goes in, and the line goes; the next one is refused and said so.
        QTest::keyClick(shown.summary(), Qt::Key_C, Qt::NoModifier, 0);
        kept += u'c';
        QCOMPARE(shown.form->summaryEditor()->text(), kept);
        QVERIFY(!line->isVisible());
        QTest::keyClick(shown.summary(), Qt::Key_D, Qt::NoModifier, 0);
        QCOMPARE(shown.form->summaryEditor()->text(), kept);
        QVERIFY(line->isVisible());
        QVERIFY(line->text().contains("full"));
        QTest::keyClick(shown.summary(), Qt::Key_Backspace);
        QVERIFY(!line->isVisible());
    }

    // A title of more than a thousand characters pasted in keeps its first thousand.
    void aPastePastTheTitleLimitIsCutAndSaidSo() {
        Form shown;
        auto* title = shown.form->titleField();
        shown.form->setTitle("Print ");
        title->end(false);
        QSignalSpy edited(shown.form, &TaskForm::titleEdited);
        paste(title, QString(1'500, u'x'));
        QCOMPARE(title->text().size(), titleLimit);
        QVERIFY(title->text().startsWith("Print x"));
        QVERIFY(!edited.isEmpty());
        QCOMPARE(edited.last().at(0).toString(), title->text());
        QLabel* line = shown.line("taskTitleNotice");
        QVERIFY(line != nullptr);
        QVERIFY(line->isVisible());
        QVERIFY(line->text().contains("1,000"));
        // Return still submits the full title.
        QSignalSpy submitted(shown.form, &TaskForm::titleSubmitted);
        QTest::keyClick(title, Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        // Return showed the title's start; an edit kept whole at its end takes the line away.
        title->end(false);
        QTest::keyClick(title, Qt::Key_Backspace);
        QCOMPARE(title->text().size(), titleLimit - 1);
        QVERIFY(!line->isVisible());
    }

    // Ten megabytes on the clipboard: what reaches the document is the summary's limit.
    void aTenMegabytePasteNeverReachesTheDocumentWhole() {
        Form shown;
        QString huge;
        const QString line = QString(79, u'w') + u'\n';
        huge.reserve(10'000'000);
        while (huge.size() < 10'000'000) huge += line;
        paste(shown.summary(), huge);
        QVERIFY(shown.summary()->document()->characterCount() <= summaryLimit + 1);
        const QString kept = shown.form->summaryEditor()->text();
        QCOMPARE(utf8Bytes(kept), summaryLimit);
        QCOMPARE(kept, huge.first(summaryLimit));
        QVERIFY(shown.line("taskSummaryNotice")->isVisible());
    }

    // A teammate's title and summary from before the limit show whole: nothing is cut
    // that the person did not add.
    void storedTextPastTheLimitShowsWhole() {
        Form shown;
        const QString title(1'500, u't');
        const QString summary = QString(200'000, u's');
        shown.form->setTitle(title);
        shown.form->setSummary(summary);
        QCOMPARE(shown.form->titleField()->text(), title);
        QCOMPARE(shown.form->summaryEditor()->text(), summary);
        QVERIFY(!shown.line("taskTitleNotice")->isVisible());
        QVERIFY(!shown.line("taskSummaryNotice")->isVisible());
    }

    // A summary keeps its line ends and characters as stored and as pasted: carriage
    // returns alone and before a line feed, paragraph separators and U+FDD0 and U+FDD1 come
    // back as they went in, also around typing and after an undo, and a long paragraph
    // after one is still held as pieces.
    void lineEndsAndFrameMarksComeBackAsStored_data() {
        QTest::addColumn<QString>("stored");
        QTest::addRow("carriage returns") << QString::fromUtf16(u"one\rtwo\r\rthree\r");
        QTest::addRow("carriage return and line feed") << QString::fromUtf16(u"one\r\ntwo\r\n\r\nthree\n\rfour");
        QTest::addRow("frame marks") << QString::fromUtf16(u"\uFDD0one\uFDD1two\uFDD0\uFDD1");
        QTest::addRow("paragraph separator") << QString::fromUtf16(u"one\u2029two\u2028three");
        QTest::addRow("all, around a long paragraph")
            << QString::fromUtf16(u"a\r\n") + QString(3'000, u'x') + QString::fromUtf16(u"\r\uFDD0b\uFDD1\nc");
    }
    void lineEndsAndFrameMarksComeBackAsStored() {
        QFETCH(QString, stored);
        Form shown;
        auto* editor = shown.form->summaryEditor()->editor();
        shown.form->setSummary(stored);
        QCOMPARE(editor->text(), stored);
        QCOMPARE(shown.form->summaryEditor()->text(), stored);

        // Typed at the end, and again at the start: the breaks between stay as they were.
        editor->setFocus();
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, "z");
        QCOMPARE(editor->text(), stored + "z");
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editor, "y");
        QCOMPARE(editor->text(), "y" + stored + "z");
        while (editor->document()->isUndoAvailable()) editor->undo();
        QCOMPARE(editor->text(), stored);

        // Pasted, the same text goes in as it was copied, and copies out so again.
        editor->selectAll();
        editor->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), stored);
        editor->clear();
        paste(editor, stored);
        QCOMPARE(editor->text(), stored);
    }

    // A long paragraph is held as pieces for display; what the editor gives back, after
    // typing, Return, Backspace and Delete at a piece's edge and an undo, is exactly what
    // was set and typed, and a copy across a piece's edge holds no line break.
    void aLongParagraphIsSavedExactlyAsTyped() {
        Form shown;
        auto* editor = shown.form->summaryEditor()->editor();
        const QString stored = QString(5'000, u'a') + QString::fromUtf16(u"\u00A0\u2028\U0001F600") + u'\n' +
                               QString(3'000, u'b') + "\n\nend";
        shown.form->setSummary(stored);
        QCOMPARE(editor->text(), stored);
        QVERIFY(editor->pieceCount() >= 6);
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
            QVERIFY(block.length() <= 1'025);
        }

        // The caret at the start of the second piece of the first paragraph.
        QTextBlock second = editor->document()->begin().next();
        QTextCursor at(second);
        editor->setTextCursor(at);
        const int joinAt = static_cast<int>(editor->document()->begin().length() - 1);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QString expected = stored;
        expected.remove(joinAt - 1, 1);
        QCOMPARE(editor->text(), expected);

        QTest::keyClicks(editor, "xy");
        expected.insert(joinAt - 1, "xy");
        QCOMPARE(editor->text(), expected);
        QTest::keyClick(editor, Qt::Key_Return);
        expected.insert(joinAt + 1, u'\n');
        QCOMPARE(editor->text(), expected);

        // Delete at the end of a piece takes the first character of the next one.
        QTextBlock firstOfB = editor->document()->begin();
        while (!firstOfB.text().startsWith('b')) firstOfB = firstOfB.next();
        QTextCursor end(firstOfB);
        end.movePosition(QTextCursor::EndOfBlock);
        editor->setTextCursor(end);
        const int deleteAt = static_cast<int>(expected.indexOf('b') + firstOfB.length() - 1);
        QTest::keyClick(editor, Qt::Key_Delete);
        expected.remove(deleteAt, 1);
        QCOMPARE(editor->text(), expected);

        // A selection over a piece's edge copies as it reads.
        QTextCursor across(firstOfB);
        across.movePosition(QTextCursor::EndOfBlock);
        across.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, 2);
        across.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 5);
        editor->setTextCursor(across);
        editor->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString(4, u'b'));

        while (editor->document()->isUndoAvailable()) editor->undo();
        QCOMPARE(editor->text(), stored);
    }
};

}  // namespace task_text_bound_tests

using task_text_bound_tests::TaskTextBoundTests;

QTEST_MAIN(TaskTextBoundTests)
#include "TaskTextBoundTests.moc"
