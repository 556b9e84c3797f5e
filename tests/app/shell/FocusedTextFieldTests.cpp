// The Edit menu's text items on the three kinds of field: a read-only field is copied and
// selected from the menu, never changed.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <memory>

#include "app/shell/FocusedTextField.hpp"

using namespace dovede;

namespace focused_text_field_tests {

// A field of the kind holding `text`, all of it selected.
std::unique_ptr<QWidget> field(const QString& kind, const QString& text, bool readOnly) {
    // "line" and "rich" are matched by name and any other kind falls through to the plain editor,
    // so a misspelt kind would quietly test that one. The text goes in before selectAll(), as
    // setting it later would drop the selection.
    if (kind == "line") {
        auto made = std::make_unique<QLineEdit>(text);
        made->setReadOnly(readOnly);
        made->selectAll();
        return made;
    }
    if (kind == "rich") {
        auto made = std::make_unique<QTextEdit>();
        made->setPlainText(text);
        made->setReadOnly(readOnly);
        made->selectAll();
        return made;
    }
    auto made = std::make_unique<QPlainTextEdit>(text);
    made->setReadOnly(readOnly);
    made->selectAll();
    return made;
}

// QPlainTextEdit does not derive from QTextEdit, so the casts cannot overlap. The last one is
// unchecked and relies on the widget coming from field().
QString textOf(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->toPlainText();
    return static_cast<QPlainTextEdit*>(widget)->toPlainText();
}

class FocusedTextFieldTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with the test by its _data suffix and runs the test once per row: three
    // kinds by five cases, 15 runs.
    void aReadOnlyFieldIsNeverChanged_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        for (const char* kind : {"line", "rich", "plain"}) {
            // A refused cut must leave the clipboard alone too, hence "before" and not "shown".
            QTest::addRow("%s, read-only, cut", kind) << kind << true << int(MenuCommand::cut) << "shown" << "before";
            QTest::addRow("%s, read-only, paste", kind) << kind << true << int(MenuCommand::paste) << "shown" << "before";
            QTest::addRow("%s, read-only, copy", kind) << kind << true << int(MenuCommand::copy) << "shown" << "shown";
            QTest::addRow("%s, editable, cut", kind) << kind << false << int(MenuCommand::cut) << "" << "shown";
            // The whole text is selected, so pasting replaces "shown" with "before" rather than
            // adding to it.
            QTest::addRow("%s, editable, paste", kind) << kind << false << int(MenuCommand::paste) << "before"
                                                       << "before";
        }
    }
    void aReadOnlyFieldIsNeverChanged() {
        QFETCH(QString, kind);
        QFETCH(bool, readOnly);
        QFETCH(int, command);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        // The clipboard is shared by all rows, so each run resets it to a word that differs from
        // the field's.
        QGuiApplication::clipboard()->setText("before");
        const auto made = field(kind, "shown", readOnly);
        made->show();
        app::FocusedTextField::perform(made.get(), MenuCommand(command));
        QCOMPARE(textOf(made.get()), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }
};

}  // namespace focused_text_field_tests

using focused_text_field_tests::FocusedTextFieldTests;
// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(FocusedTextFieldTests)
#include "FocusedTextFieldTests.moc"
