#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace dovede::app {

// The one file chooser of the task inspector: files only, of any type, one or several.
// It never blocks the window while open; `onSelect` hears the chosen files' paths in the
// chooser's order when the user confirms, and nothing at all when the user cancels.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual void choose(QWidget* parent, bool allowsMultipleSelection,
                        std::function<void(const QStringList& paths)> onSelect) = 0;
};

}  // namespace dovede::app
