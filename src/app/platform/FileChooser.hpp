#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace dovede::app {

// The platform's file chooser: files only, one or several, of the types the name filters
// allow (any type without filters, e.g. "CSV files (*.csv)"). It never blocks the window
// while open; `onSelect` hears the chosen files' paths in the chooser's order when the
// user confirms, and nothing at all when the user cancels.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual void choose(QWidget* parent, bool allowsMultipleSelection, const QStringList& nameFilters,
                        std::function<void(const QStringList& paths)> onSelect) = 0;
};

}  // namespace dovede::app
