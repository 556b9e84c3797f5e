#pragma once

#include "app/screens/tasks/inspector/FileChooser.hpp"

namespace dovede::app {

// The platform's file dialog, opened window-modal without a modal loop; its confirm
// button reads "Add" for several files and "Replace" for one.
class QtFileChooser final : public FileChooser {
public:
    void choose(QWidget* parent, bool allowsMultipleSelection,
                std::function<void(const QStringList& paths)> onSelect) override;
};

}  // namespace dovede::app
