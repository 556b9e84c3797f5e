#pragma once

#include <QString>

class QWidget;

namespace dovede::app::PlainToolTip {

// A tooltip has no text format of its own: Qt guesses rich text from the first tag it
// sees, and would then draw markup, follow links and load images (a name holding
// `<img src="file:///dev/zero">` reads until memory runs out). Every tooltip that can hold
// text from other people, agents, servers or files goes through here.

// What a tooltip shows of `text`: at most a few hundred characters on a few lines of at
// most 80 characters, broken at spaces where a line has one, ending in an ellipsis when
// text was left out.
QString shown(const QString& text);

// The tooltip text that shows `shown(text)` exactly as written: unchanged when Qt would
// show it as plain text anyway, escaped into a paragraph when it would guess markup.
QString text(const QString& text);

// Sets `widget`'s tooltip to `text`, shown as plain text.
void set(QWidget* widget, const QString& text);

}  // namespace dovede::app::PlainToolTip
