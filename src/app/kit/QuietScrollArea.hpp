#pragma once

#include <QScrollArea>

namespace dovede::app::QuietScrollArea {

// A scroll area that lets the window's backdrop show through: no frame, no fill behind its
// content, and thin bars in the ink's faint tone over a clear track, so it does not read as
// a second frame. The content widget is resized to the area's width.
QScrollArea* make(QWidget* content, QWidget* parent);

// The same look alone, for an area that sizes its content itself: no frame, no fill, thin
// faint bars in both directions.
void applyLook(QAbstractScrollArea* area);

// The thin faint bars' style sheet alone, for one bar whose area's other bars keep theirs.
QString barStyle();

// Keeps the content at least as tall as its wrapped text needs at the viewport's width.
// The area does this on its own when it is resized or the content's layout changes; call
// it after putting new widgets deeper inside the content.
void refit(QScrollArea* area);

}  // namespace dovede::app::QuietScrollArea
