#pragma once

class QPushButton;

namespace dovede::app::InspectorButtons {

// The inspector's text buttons in the kit's colours rather than the desktop's: `plain` on
// the field fill with its border (small controls, "Cancel"), `prominent` filled with the
// accent ("Create task", "Close").
void dressPlain(QPushButton* button);
void dressProminent(QPushButton* button);

}  // namespace dovede::app::InspectorButtons
