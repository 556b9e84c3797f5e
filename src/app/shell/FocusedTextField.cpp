/*
 * Answers for the Edit menu's text items: MainWindow passes its focus widget to read() when it
 * works out which items are enabled, and again to perform() when one is chosen, with no state kept
 * between the calls.
 */
#include "app/shell/FocusedTextField.hpp"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace dovede::app::FocusedTextField {

namespace {

// The three kinds of field answer the same four calls under the same names. A read-only
// field is copied and selected, never changed: the fields' own calls do not all ask.
template <typename Field>
void act(Field* field, MenuCommand command) {
    switch (command) {
        case MenuCommand::cut:
            if (!field->isReadOnly()) field->cut();
            break;
        case MenuCommand::copy: field->copy(); break;
        case MenuCommand::paste:
            if (!field->isReadOnly()) field->paste();
            break;
        case MenuCommand::selectAll: field->selectAll(); break;
        // perform() passes every command on unfiltered, so the ones that are not text commands end
        // here.
        default: break;
    }
}

}  // namespace

std::optional<FocusedText> read(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        // A writable field holding "abc" with nothing selected and normal echo gives true, false,
        // true, false.
        return FocusedText{!line->isReadOnly(), line->hasSelectedText(), !line->text().isEmpty(),
                           line->echoMode() != QLineEdit::Normal};
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        // Only QLineEdit has an echo mode, so the last value is fixed here.
        return FocusedText{!text->isReadOnly(), text->textCursor().hasSelection(), !text->document()->isEmpty(), false};
    }
    // QPlainTextEdit does not derive from QTextEdit, so the cast above misses it.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return FocusedText{!plain->isReadOnly(), plain->textCursor().hasSelection(), !plain->document()->isEmpty(),
                           false};
    }
    // A null widget also ends here, since qobject_cast passes null through.
    return std::nullopt;
}

void perform(QWidget* widget, MenuCommand command) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        act(line, command);
    } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
        act(text, command);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        act(plain, command);
    }
}

}  // namespace dovede::app::FocusedTextField
