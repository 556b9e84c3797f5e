#pragma once

#include <QWidget>

#include <functional>
#include <span>
#include <vector>

#include "core/models/DropItem.hpp"
#include "core/models/WorkLane.hpp"

class QLabel;
class QMimeData;
class QVBoxLayout;

namespace dovede::app {

class ColumnCreateTaskButton;
class DeleteCompletedDropZone;
class MomentumCardView;

// The body of one lane: its active cards from the top, the "Blocked" group when the lane
// has blocked cards, and the create button in Backlog and In Progress. The whole column
// is a drop target; the cards themselves belong to the board, which places them here.
class BoardColumnItemsView : public QWidget {
    Q_OBJECT

public:
    using DropHandler = std::function<void(WorkLane, std::span<const DropItem>)>;

    BoardColumnItemsView(WorkLane lane, DropHandler onDrop, QWidget* parent = nullptr);

    WorkLane lane() const { return lane_; }
    // Puts the given cards in this lane, in order; cards already here are moved, not rebuilt.
    void setCards(const std::vector<MomentumCardView*>& active, const std::vector<MomentumCardView*>& blocked);
    bool isDropTargeted() const { return isDropTargeted_; }
    ColumnCreateTaskButton* createButton() const { return createButton_; }
    // The Done lane's delete zone (none in the other lanes), shown by the board while some
    // card there may be deleted, below an empty gap of `gap` points.
    DeleteCompletedDropZone* deleteZone() const { return deleteZone_; }
    bool showsDeleteZone() const;
    void setDeleteZone(bool shown, int gap);
    // What a drop on the delete zone does.
    void setDeleteDropHandler(std::function<void(std::span<const DropItem>)> onDeleteDrop);
    QWidget* blockedGroup() const { return blockedGroup_; }

    // A drop's content as the platform hands it over: one item, the text/plain bytes.
    static std::vector<DropItem> dropItems(const QMimeData& mime);
    // What a drop of `mime` on this column does, also reached by a real drop.
    void handleDrop(const QMimeData& mime);

Q_SIGNALS:
    void createTaskRequested(dovede::WorkLane lane);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropTargeted(bool targeted);

    WorkLane lane_;
    DropHandler onDrop_;
    QWidget* activeStack_;
    QVBoxLayout* activeLayout_;
    QWidget* blockedGroup_;
    QLabel* blockedCount_;
    QVBoxLayout* blockedLayout_;
    ColumnCreateTaskButton* createButton_ = nullptr;
    QWidget* deleteGap_ = nullptr;
    DeleteCompletedDropZone* deleteZone_ = nullptr;
    std::function<void(std::span<const DropItem>)> onDeleteDrop_;
    bool isDropTargeted_ = false;
};

}  // namespace dovede::app
