#pragma once

namespace dovede::app::ScrollFollowsFocus {

// Every scroll area of the application brings the control the keyboard moves to into view:
// Tab, Shift+Tab or a shortcut that lands below the fold scrolls the areas around it, the
// innermost first. Qt does this only when its own focus chain runs through the area; a
// widget that walks its fields itself (the task form) or a screen that hands the keys on
// would leave the ring out of sight. A click (the control is where the pointer is) and a
// focus the code gives (a composer that opens at its top) scroll nothing.
// Installed once for the application; later calls do nothing.
void install();

}  // namespace dovede::app::ScrollFollowsFocus
