#include <QTextDocument>
#include <QWidget>
#include <QtTest>

#include "app/kit/text/MiddleElidedLabel.hpp"
#include "app/kit/text/PlainToolTip.hpp"

using namespace dovede;

namespace plain_tool_tip_tests {

// What a tooltip with this text draws: Qt guesses the format the same way.
QString drawn(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

QString deeplyNested() {
    QString text = "Ann";
    for (int level = 0; level < 2000; ++level) text += "<table><tr><td>";
    return text;
}

}  // namespace plain_tool_tip_tests

using namespace plain_tool_tip_tests;

class PlainToolTipTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever a name holds, the tooltip shows it as written: plain names pass unchanged,
    // anything Qt would take for markup is escaped, never drawn. A text too long for a
    // tooltip shows as much of it as fits, as written too.
    void showsEveryTextAsWritten() {
        const QString cases[] = {
            "",
            "Ann Lee",
            "Remove Ann & Bob",
            "a < b",
            "Ann<b>Bold</b>",
            "Ann<img src=\"file:///dev/zero\">",
            "<a href=\"https://example.com\">link</a>",
            "&lt;b&gt; typed as entities",
            "<!DOCTYPE html><p>page</p>",
            "first line\n<b>second</b>",
            deeplyNested(),
        };
        for (const QString& text : cases) {
            const QString tip = app::PlainToolTip::text(text);
            const QString shown = app::PlainToolTip::shown(text);
            QCOMPARE(drawn(tip), shown);
            if (text.size() <= 80) QCOMPARE(shown, text);
            if (!Qt::mightBeRichText(shown)) QCOMPARE(tip, shown);
            QWidget widget;
            app::PlainToolTip::set(&widget, text);
            QCOMPARE(widget.toolTip(), tip);
        }
    }

    // A long name shortened in the middle keeps its start and end, is never markup, and is
    // whole in its plain tooltip, on lines a tooltip can show.
    void aMiddleElidedLabelKeepsBothEndsAndTheWholeInItsTooltip() {
        app::MiddleElidedLabel label;
        const QString name = "Start<b>" + QString(300, 'x') + "</b>End";
        label.setFullText(name);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), name);  // not laid out yet: the whole text
        label.resize(160, 30);
        label.show();
        QVERIFY(label.text().startsWith("Start"));
        QVERIFY(label.text().endsWith("End"));
        QVERIFY(label.text().contains(QChar(0x2026)));
        QCOMPARE(drawn(label.toolTip()).remove('\n'), name);
        QCOMPARE(label.fullText(), name);
    }
};

QTEST_MAIN(PlainToolTipTests)
#include "PlainToolTipTests.moc"
