#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "core/models/SyncStatusPanelProjection.hpp"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

class EditorSubsection;
class SyncStatusValueText;

// The diagnostics of sync, one titled "Sync" group: how fresh the active project is, how
// it is kept, where its local and server histories stand, the last refresh, error and
// skip, who is signed in and which person the viewer is. "Refresh now" runs the store's
// retried refresh and "Resync from server" (shared projects only) starts the project
// over; both run in the store's own scope, so closing the panel does not stop them.
class SyncStatusPanel : public QWidget {
    Q_OBJECT

public:
    // `deviceNoun` names this computer in the local labels.
    SyncStatusPanel(WorkspaceStore& store, std::optional<std::string> accountEmail, std::string deviceNoun,
                    QWidget* parent = nullptr);

    // Re-reads the store.
    void refresh();
    const SyncStatusPanelProjection& projection() const { return projection_; }

private:
    struct RowWidgets {
        QLabel* label;
        SyncStatusValueText* value;
    };
    void rebuildRows();

    WorkspaceStore& store_;
    std::optional<std::string> accountEmail_;
    std::string deviceNoun_;
    SyncStatusPanelProjection projection_;
    bool hasRendered_ = false;

    EditorSubsection* section_;
    QWidget* freshnessDot_;
    QLabel* freshnessText_;
    QVBoxLayout* rowsLayout_;
    std::vector<RowWidgets> rows_;
    QPushButton* refreshButton_;
    QPushButton* resyncButton_;
};

}  // namespace dovede::app
