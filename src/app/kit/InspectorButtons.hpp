#pragma once

#include <string_view>

class QColor;
class QPushButton;
class QToolButton;
class QWidget;

namespace dovede::app::InspectorButtons {

// The inspector's text buttons in the kit's colours rather than the desktop's: `plain` on
// the field fill with its border (small controls, "Cancel"), `prominent` filled with the
// accent ("Create task", "Close"); `accentLink` is text and symbol alone.
// Each rings the button in the kit's focus colour while it holds the focus.
void dressPlain(QPushButton* button);
void dressProminent(QPushButton* button);
// A plain button of accent text led by a symbol ("Add assumption", "Add files").
void dressAccentLink(QPushButton* button, std::string_view symbol);
// The colour of the ring a dressed button shows while it holds the focus.
QColor focusRingColor();
// A bare symbol of `size` points in `color` that presses like a button (remove marks).
QToolButton* symbolButton(std::string_view symbol, int size, const QColor& color, const char* objectName,
                          QWidget* parent);

}  // namespace dovede::app::InspectorButtons
