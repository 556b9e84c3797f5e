#pragma once

#include <QWidget>

#include <optional>

#include "core/models/blockers/BlockerKind.hpp"

class QMenu;

namespace dovede::app {

class VisibleMenuLabel;

// The pop-up that chooses a task's blocker kind, or none. Choosing an item writes the
// selection at once and reports it.
class BlockerKindMenu : public QWidget {
    Q_OBJECT

public:
    explicit BlockerKindMenu(std::optional<BlockerKind> selection = std::nullopt, QWidget* parent = nullptr);

    const std::optional<BlockerKind>& selection() const { return selection_; }
    // Sets the selection without reporting it (the caller's own value coming back).
    void setSelection(std::optional<BlockerKind> selection);

    VisibleMenuLabel* face() const { return face_; }
    QMenu* menu() const { return menu_; }

Q_SIGNALS:
    void selectionChosen(std::optional<dovede::BlockerKind> selection);

private:
    void rebuild();

    std::optional<BlockerKind> selection_;
    VisibleMenuLabel* face_;
    QMenu* menu_;
};

}  // namespace dovede::app
