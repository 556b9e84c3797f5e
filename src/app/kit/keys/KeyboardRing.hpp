#pragma once

class QWidget;

namespace dovede::app::KeyboardRing {

// Draws the kit's focus ring (`ShellChrome::paintFocusRing`, just inside the control's edge,
// with the corner `radius`) over `control` while it holds the keys, after the control has
// painted itself, whatever draws it: a style sheet (which draws no focus of its own), the
// style, or its own paint. For the controls that have no ring of their own look.
void attach(QWidget* control, double radius);
// The same ring drawn light, for a control filled with the accent, where the accent ring
// would not show.
void attachLight(QWidget* control, double radius);

}  // namespace dovede::app::KeyboardRing
