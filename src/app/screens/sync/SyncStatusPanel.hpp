#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "core/models/sync/SyncStatusPanelProjection.hpp"
#include "app/screens/sync/SyncStatusStores.hpp"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace dovede::app {

class EditorSubsection;
class SyncStatusValueText;

// The diagnostics of sync, one titled "Sync" group: how fresh the active project is, how
// it is kept, the last refresh and error, who is signed in and which person the viewer is;
// where its local and server histories stand and the last skip are under "Details",
// closed until asked for. "Refresh now" runs the store's
// retried refresh and "Resync from server" (shared projects only) starts the project
// over; both run in the store's own scope, so closing the panel does not stop them.
class SyncStatusPanel : public QWidget {
    Q_OBJECT

public:
    // `deviceNoun` names this computer in the local labels.
    SyncStatusPanel(const SyncStatusStores& stores, std::optional<std::string> accountEmail, std::string deviceNoun,
                    QWidget* parent = nullptr);

    // Re-reads the store.
    void refresh();
    const SyncStatusPanelProjection& projection() const { return projection_; }
    QToolButton* detailsToggle() const { return detailsToggle_; }
    QWidget* details() const { return details_; }

private:
    struct RowWidgets {
        QLabel* label;
        SyncStatusValueText* value;
    };
    // Makes the rows anew when their labels changed, then shows their values.
    void rebuildRows(QWidget* parent, QVBoxLayout* layout, std::vector<RowWidgets>& shown,
                     const std::vector<SyncStatusRow>& rows);

    SyncStatusStores stores_;
    std::optional<std::string> accountEmail_;
    std::string deviceNoun_;
    SyncStatusPanelProjection projection_;
    bool hasRendered_ = false;

    EditorSubsection* section_;
    QWidget* freshnessDot_;
    QLabel* freshnessText_;
    QVBoxLayout* rowsLayout_;
    std::vector<RowWidgets> rows_;
    QToolButton* detailsToggle_;
    QWidget* details_;
    QVBoxLayout* detailsLayout_;
    std::vector<RowWidgets> detailRows_;
    QPushButton* refreshButton_;
    QPushButton* resyncButton_;
};

}  // namespace dovede::app
