#include <QKeySequence>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QtTest>

#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/text/PiecedPlainTextEdit.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "app/kit/text/WholeTextView.hpp"
#include "app/kit/text/WrappedTextLayout.hpp"
#include "app/kit/text/WrappingLabel.hpp"

using namespace dovede;

namespace long_text_layout_tests {

QString repeated(const QString& piece, qsizetype length) {
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length) text += piece;
    text.truncate(length);
    return text;
}

// The lines one line layout of the whole text gives: what the windowed layout must match.
QStringList wholeLayoutLines(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

constexpr int width = 300;
// Work a linear layout stays under at this width: each character is handed to the line
// layout once per line of its window (a few dozen). One layout of the whole text counts
// every character once for every line of the text, so 40 000 characters of one word at
// about 45 characters a line count 35 million, far above 64 × 40 000.
constexpr qint64 workPerCharacter = 64;
constexpr qint64 fixedWork = 64 * 1024;

}  // namespace long_text_layout_tests

using namespace long_text_layout_tests;

class LongTextLayoutTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aWrappedTextIsLaidOutInWorkLinearInItsLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximumLines");
        QTest::newRow("one word, 40 K") << QString(40'000, 'x') << 0;
        QTest::newRow("one word, 160 K") << QString(160'000, 'm') << 0;
        QTest::newRow("one word, 1 M, three lines") << QString(1'000'000, 'w') << 3;
        QTest::newRow("words, 160 K") << repeated("lorem ipsum dolor sit amet ", 160'000) << 0;
        QTest::newRow("words and a long run, 100 K")
            << repeated("a short sentence then " + QString(5'000, 'z') + " ", 100'000) << 0;
        QTest::newRow("line breaks, 100 K") << repeated("line\n", 100'000) << 0;
        QTest::newRow("surrogate pairs, 60 K") << repeated(QString::fromUtf8("\U0001F600"), 60'000) << 0;
        QTest::newRow("right-to-left, 60 K") << repeated(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"), 60'000) << 0;
    }
    void aWrappedTextIsLaidOutInWorkLinearInItsLength() {
        QFETCH(QString, text);
        QFETCH(int, maximumLines);
        const QFont font;
        const auto laidOut = app::WrappedTextLayout::layOut(text, font, width, maximumLines);
        QVERIFY2(laidOut.work <= workPerCharacter * text.size() + fixedWork,
                 qPrintable(QString("work %1 for %2 characters").arg(laidOut.work).arg(text.size())));
        QVERIFY(!laidOut.lines.isEmpty());
        if (maximumLines > 0) {
            QCOMPARE(laidOut.lines.size(), maximumLines);
            QVERIFY(laidOut.elided);
            QVERIFY(laidOut.lines.back().endsWith(QChar(0x2026)));
        } else {
            QVERIFY(!laidOut.elided);
            // Every character is on a line: nothing lost or repeated at a window's edge.
            qsizetype shown = 0;
            for (const QString& line : laidOut.lines) shown += line.size();
            qsizetype expected = 0;
            for (const QChar c : text) expected += c.isSpace() ? 0 : 1;
            qsizetype visible = 0;
            for (const QString& line : laidOut.lines) {
                for (const QChar c : line) visible += c.isSpace() ? 0 : 1;
            }
            QCOMPARE(visible, expected);
            QVERIFY(shown <= text.size());
        }
        // The label draws the same lines.
        app::WrappingLabel label(text);
        label.setWordWrap(true);
        label.setMaximumLines(maximumLines);
        label.setContentsMargins(0, 0, 0, 0);
        label.resize(width, label.heightForWidth(width));
        QCOMPARE(label.visibleLines(), laidOut.lines);
    }

    // Laid out a window at a time, the text breaks where one layout of the whole would.
    void windowsBreakWhereOneLayoutWould_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("words") << repeated("the quick brown fox jumps over the lazy dog ", 3'000) << 300;
        QTest::newRow("one word") << QString(3'000, 'k') << 300;
        QTest::newRow("words and runs") << repeated("ab " + QString(700, 'q') + " cd efg ", 4'000) << 170;
        QTest::newRow("narrow") << repeated("many little words ", 2'000) << 24;
        QTest::newRow("wide") << repeated("wide line of text ", 6'000) << 4'000;
        QTest::newRow("line breaks") << repeated("first line\nsecond, a little longer\n", 3'000) << 120;
    }
    void windowsBreakWhereOneLayoutWould() {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFont font;
        QCOMPARE(app::WrappedTextLayout::layOut(text, font, width, 0).lines, wholeLayoutLines(text, font, width));
    }

    // One line of a long text measures and elides only what a screen could show.
    void anUnwrappedLabelElidesALongText() {
        app::WrappingLabel label(QString(1'000'000, 'x'));
        label.resize(200, 20);
        QCOMPARE(label.visibleLines().size(), 1);
        QVERIFY(label.visibleLines().front().endsWith(QChar(0x2026)));
        QVERIFY(label.isElided());
        QVERIFY(label.sizeHint().width() < 100'000);
    }

    // An alert quoting a whole file as a name shows a few lines of its title and message.
    void anAlertShowsAFewLinesOfALongText() {
        QWidget window;
        auto* alert = new app::KitAlert(QString(200'000, 't'), repeated("said the server ", 1'000'000), &window);
        for (const char* name : {"alertTitle", "alertMessage"}) {
            auto* label = dynamic_cast<app::WrappingLabel*>(alert->findChild<QLabel*>(name));
            QVERIFY(label);
            QVERIFY(label->maximumLines() > 0 && label->maximumLines() <= 12);
            label->resize(300, label->heightForWidth(300));
            QVERIFY(label->visibleLines().size() <= label->maximumLines());
            QVERIFY(label->isElided());
        }
        // The whole stays the alert's text.
        QCOMPARE(alert->text().size(), 200'000);
    }

    // Whatever the tooltip is given, it shows a few short lines at most.
    void aToolTipShowsABoundedWrappedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QString("Ann Lee") << false;
        QTest::newRow("one word, 1 M") << QString(1'000'000, 'n') << true;
        QTest::newRow("words, 1 M") << repeated("name of a project ", 1'000'000) << true;
        QTest::newRow("words, 300") << repeated("name of a project ", 300) << false;
        QTest::newRow("line breaks") << repeated("a\n", 2'000) << true;
        QTest::newRow("markup, 1 M") << repeated("<b>bold</b>", 1'000'000) << true;
        QTest::newRow("surrogate pairs") << repeated(QString::fromUtf8("\U0001F600"), 1'001) << true;
    }
    void aToolTipShowsABoundedWrappedText() {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        const QString shown = app::PlainToolTip::shown(text);
        QVERIFY(shown.size() <= 420);
        const QStringList lines = shown.split('\n');
        QVERIFY(lines.size() <= 8);
        for (const QString& line : lines) {
            QVERIFY(line.size() <= 81);
            QVERIFY(line.isEmpty() || !line.back().isHighSurrogate());
        }
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        // A text that fits reads whole: the lines are its words.
        if (!cut) QCOMPARE(QString(shown).replace('\n', ' '), QString(text).replace('\n', ' '));
        // The tooltip itself holds no more than what is shown, escaped if need be.
        QVERIFY(app::PlainToolTip::text(text).size() <= 6 * 420 + 64);
    }

    // A shared text of megabytes is taken into the whole view as it scrolls into view,
    // stretch by stretch, and the stretches join back into exactly the text: line breaks
    // of every kind, a carriage return and its line feed, characters of several bytes.
    void aWholeViewTakesALongTextInAsItScrollsIntoView_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("selectAll");
        const QString mixed = repeated(QString::fromUtf8("m\u00E9lange \u20AC\U0001F600 ligne\r\nmot\rfin\n"), 300'000);
        QTest::newRow("one line, scrolled") << repeated(QString::fromUtf8("d\u00E9j\u00E0 "), 1'500'000) << false;
        QTest::newRow("one word, scrolled") << QString(600'000, 'x') << false;
        QTest::newRow("breaks of every kind, scrolled") << mixed << false;
        QTest::newRow("breaks of every kind, all selected") << mixed << true;
    }
    void aWholeViewTakesALongTextInAsItScrollsIntoView() {
        QFETCH(QString, text);
        QFETCH(bool, selectAll);
        const QByteArray utf8 = text.toUtf8();
        app::WholeTextView view(SharedText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
        view.resize(400, app::WholeTextView::shownHeight);
        view.show();
        QCoreApplication::processEvents();
        // Shown, it holds a few stretches, not the text.
        QVERIFY(view.pendingBytes() > 0);
        QVERIFY(view.document()->characterCount() < 8 * qsizetype(app::WholeTextView::stretchBytes));
        QCOMPARE(view.text(), text);
        if (selectAll) {
            QTest::keySequence(&view, QKeySequence::SelectAll);
        } else {
            for (int step = 0; view.pendingBytes() > 0 && step < 100'000; ++step) {
                view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            }
        }
        QCOMPARE(view.pendingBytes(), std::size_t{0});
        // What the document holds, pieces joined, is the text.
        QCOMPARE(static_cast<app::PiecedPlainTextEdit&>(view).text(), text);
    }
};

QTEST_MAIN(LongTextLayoutTests)
#include "LongTextLayoutTests.moc"
