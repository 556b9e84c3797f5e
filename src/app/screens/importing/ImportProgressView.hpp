#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "core/importing/settings/ImportSettingsStateProjection.hpp"

class QBoxLayout;
class QPushButton;

namespace dovede::app {

// The import under way: one panel per destination with its status word, what it needs
// and its action buttons, then the button that cancels what has not been done.
class ImportProgressView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(std::int64_t destinationIndex, ImportUserAction action)> act;
        std::function<void()> cancel;
    };

    explicit ImportProgressView(Actions actions, QWidget* parent = nullptr);

    void update(const ImportSettingsStateProjection& projection);

    // The panel of a destination, by its index; none when it has none.
    QWidget* row(std::int64_t index) const;
    QPushButton* cancelButton() const { return cancel_; }

private:
    Actions actions_;
    QBoxLayout* rows_;
    std::vector<ImportProgressRow> shown_;
    QPushButton* cancel_;
};

}  // namespace dovede::app
