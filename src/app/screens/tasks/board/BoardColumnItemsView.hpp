#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "core/models/board/DropItem.hpp"
#include "core/models/board/WorkLane.hpp"

class QLabel;
class QMimeData;
class QVBoxLayout;

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class ColumnCreateTaskButton;
class DeleteCompletedDropZone;
class TaskCardView;

// The body of one lane: its active cards from the top, the "Blocked" group when the lane
// has blocked cards, and the create button in Backlog and In Progress. The whole column
// is a drop target; the cards themselves belong to the board, which places here only the
// stretch of them near the lane's view, with rooms standing for the others.
class BoardColumnItemsView : public QWidget {
    Q_OBJECT

public:
    using DropHandler = std::function<void(WorkLane, std::span<const DropItem>)>;
    // How cards come into and leave the lane: each fades and scales in its place for
    // `seconds` on the scheduler. Without one they come and go at once.
    struct CardMotion {
        Scheduler* scheduler;
        double seconds;
    };

    BoardColumnItemsView(WorkLane lane, DropHandler onDrop, QWidget* parent = nullptr);

    WorkLane lane() const { return lane_; }
    // Which stretch of the lane's cards has widgets: the room the cards above and below it
    // take in each group, and how many cards each group holds in all.
    struct Stretch {
        int activeAbove = 0;
        int activeBelow = 0;
        int blockedAbove = 0;
        int blockedBelow = 0;
        std::size_t activeCount = 0;
        std::size_t blockedCount = 0;

        friend bool operator==(const Stretch&, const Stretch&) = default;
    };

    // Puts the given cards in this lane, in order; cards already here are moved, not rebuilt.
    // Without a stretch the cards are the whole lane.
    void setCards(const std::vector<TaskCardView*>& active, const std::vector<TaskCardView*>& blocked,
                  std::optional<CardMotion> motion = std::nullopt, std::optional<Stretch> stretch = std::nullopt);
    // Takes cards out of the lane without a picture: their tasks stay in the lane, out of
    // the stretch that has widgets.
    void release(const std::vector<TaskCardView*>& cards);
    // Where the first active and the first blocked card would stand, in this view.
    int activeCardsTop() const;
    int blockedCardsTop() const;
    // Takes the cards that are not in `kept` out of the lane, each leaving its fading
    // picture in its place when there is motion. The board lets go in every lane before
    // placing cards, so a card moving to another lane is pictured where it was.
    void letGo(const std::unordered_set<const QWidget*>& kept, std::optional<CardMotion> motion);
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
    void settleHeight();
    void letGo(QVBoxLayout* layout, const std::unordered_set<const QWidget*>& kept, std::optional<CardMotion> motion);
    void placeCards(QVBoxLayout* layout, const std::vector<TaskCardView*>& cards, double gap,
                    std::optional<CardMotion> motion);

    WorkLane lane_;
    DropHandler onDrop_;
    QWidget* activeStack_;
    QVBoxLayout* activeLayout_;
    QWidget* blockedGroup_;
    QLabel* blockedCount_;
    QVBoxLayout* blockedLayout_;
    // Stand for the cards above and below the built stretch of each group.
    QWidget* activeAbove_ = nullptr;
    QWidget* activeBelow_ = nullptr;
    QWidget* blockedAbove_ = nullptr;
    QWidget* blockedBelow_ = nullptr;
    ColumnCreateTaskButton* createButton_ = nullptr;
    QWidget* deleteGap_ = nullptr;
    DeleteCompletedDropZone* deleteZone_ = nullptr;
    std::function<void(std::span<const DropItem>)> onDeleteDrop_;
    bool isDropTargeted_ = false;
};

}  // namespace dovede::app
