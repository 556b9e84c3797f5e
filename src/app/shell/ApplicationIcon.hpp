#pragma once

#include <QIcon>

namespace dovede::app {

// The application's mark, drawn from the same file the desktop entry's installed icon is:
// the icon of every window and of the task switcher.
QIcon applicationIcon();

}  // namespace dovede::app
