#pragma once

#include <optional>

#include <QWidget>

#include "core/models/SyncFreshnessChipLook.hpp"

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

// A small capsule that says how fresh the active shared project is: a tone, a symbol (a
// spinner while syncing) and the label. Idle, it shows nothing and takes no space. A
// press asks for the sync status panel.
class SyncFreshnessChip : public QWidget {
    Q_OBJECT

public:
    explicit SyncFreshnessChip(WorkspaceStore& store, QWidget* parent = nullptr);

    // Re-reads the store's sync status, working flag, project and projection clock.
    void refresh();
    const std::optional<SyncFreshnessChipLook>& look() const { return look_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    WorkspaceStore& store_;
    std::optional<SyncFreshnessChipLook> look_;
};

}  // namespace dovede::app
