#pragma once

#include <QString>

#include "app/platform/FileChooser.hpp"

namespace dovede::app {

// The platform's file dialog, opened window-modal without a modal loop. For attachments
// (the default) its confirm button reads "Add" for several files and "Replace" for one;
// another use names its dialog and keeps the platform's own confirm title.
class QtFileChooser final : public FileChooser {
public:
    QtFileChooser() = default;
    explicit QtFileChooser(QString dialogName) : dialogName_(std::move(dialogName)), attachmentTitles_(false) {}

    void choose(QWidget* parent, bool allowsMultipleSelection, const QStringList& nameFilters,
                std::function<void(const QStringList& paths)> onSelect) override;

private:
    QString dialogName_ = QStringLiteral("attachmentFileChooser");
    bool attachmentTitles_ = true;
};

}  // namespace dovede::app
