#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/stores/WorkspaceStoreSubscription.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

class SettingsGroup;
class SettingsToggleRow;

// The General tab's "Data" group: the switch that exports this computer's local projects
// as world-model events, the export's status line with "Export Now", and what is shared.
// It decides only presentation and enabling; the store runs the export. The status line
// is the server's or the store's text, shown as plain text.
class ExportDataGroup : public QWidget {
    Q_OBJECT

public:
    // What the group reads and asks of the stores.
    struct Source {
        std::function<bool()> isSignedIn;
        std::function<bool()> openProjectIsShared;
        std::function<bool()> isEnabled;
        std::function<std::optional<std::string>()> status;
        std::function<void(bool)> setEnabled;
        std::function<void()> exportNow;
    };

    explicit ExportDataGroup(Source source, QWidget* parent = nullptr);

    // Reads the stores again; the pane calls it when the export or the session changed.
    void refresh();
    // Keeps the group's subscription to the stores for as long as it lives.
    void setSubscription(WorkspaceStoreSubscription subscription) { subscription_ = std::move(subscription); }

    SettingsToggleRow* exportRow() const { return toggle_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* exportNowButton() const { return exportNow_; }
    QPushButton* detailsButton() const { return details_; }
    QWidget* detailsPanel() const { return detailsPanel_; }

private:
    Source source_;
    SettingsGroup* group_;
    SettingsToggleRow* toggle_;
    QLabel* status_;
    QPushButton* exportNow_;
    QPushButton* details_;
    QWidget* detailsPanel_;
    WorkspaceStoreSubscription subscription_;
};

}  // namespace dovede::app
