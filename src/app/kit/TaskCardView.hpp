#pragma once

#include <QMargins>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "core/projections/board/CardLook.hpp"
#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "core/models/board/CollectiveTaskCardPresentation.hpp"
#include "core/models/board/WorkItemCardProjection.hpp"

class QHBoxLayout;
class QLabel;

namespace dovede::app {

class CollectiveCapsule;
class ElidedTextLabel;
class MarkDoneButton;
class WrappingLabel;

// One task card: title, summary and signal glyphs on the card surface. A click selects
// the task, a double-click opens it, and a drag carries the task's identifier as UTF-8
// plain text. The board keeps one per task and updates it in place.
class TaskCardView : public QWidget {
    Q_OBJECT

public:
    explicit TaskCardView(const WorkItemCardProjection& item, QWidget* parent = nullptr);

    const WorkItemCardProjection& item() const { return item_; }
    // Changes only what differs from what is shown.
    void setItem(const WorkItemCardProjection& item);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool hovering() const { return hovering_; }
    bool canDrag() const { return canDrag_; }
    void setCanDrag(bool canDrag) { canDrag_ = canDrag; }
    CardLook look() const;
    // With an action, the card shows the "Move to Done" button, which runs it; the board
    // gives none, the focus lists do.
    void setMarkDone(std::function<void()> markDone);
    MarkDoneButton* markDoneButton() const { return markDoneButton_; }
    // On a collective board: who holds the task, with the take or release button, and the
    // line naming its creator; none elsewhere. With `actionEnabled` false the button stays,
    // greyed, and does nothing.
    void setCollective(const std::optional<CollectiveTaskCardPresentation>& presentation,
                       const std::optional<std::string>& creatorLine, bool actionEnabled);
    const std::optional<CollectiveTaskCardPresentation>& collective() const { return collective_; }
    CollectiveCapsule* collectiveChip() const { return chip_; }
    CollectiveCapsule* collectiveActionButton() const { return actionButton_; }
    QLabel* creatorLineLabel() const { return creatorLine_; }
    // The "Not shared yet" line under the card, for a task whose shared edit has not been
    // sent to the other members yet.
    void setUnshared(bool unshared);
    QWidget* unsharedMark() const { return unsharedMark_; }
    // The space kept under the card, which also holds its shadow: the gap to the next card.
    void setGapBelow(int gap);
    // The card's own rectangle, without the room kept for its shadow.
    QRectF cardRect() const;
    // A drag started on this card runs between the two; the card's own mouse handling
    // calls them around the drag's event loop.
    void beginDrag() { dragging_ = true; }
    void endDrag();
    bool isDragging() const { return dragging_; }
    // The card's task has left the screen: the card hides now and is deleted once control
    // is back in the event loop, or, while its own drag runs, once that drag has ended. The
    // drag's nested event loop would otherwise delete the card, and the drag object it
    // owns, under the drag that is still on the stack.
    void retire();
    // Whether the card draws its focus ring: while it has focus that came from the
    // keyboard, not from a click.
    bool showsFocusRing() const { return hasFocus() && keyboardFocus_; }

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    void collectiveActionRequested(dovede::CollectiveTaskCardAction action);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The whole title as the card's tooltip, while the card shows only part of it.
    void showTitleTip();
    void showSignals();
    void applyMargins();
    void placeUnsharedMark();

    WorkItemCardProjection item_;
    WrappingLabel* title_;
    ElidedTextLabel* summary_;
    QWidget* signalsRow_;
    QHBoxLayout* signalsLayout_;
    QHBoxLayout* headerRow_;
    MarkDoneButton* markDoneButton_ = nullptr;
    std::function<void()> markDone_;
    bool selected_ = false;
    bool hovering_ = false;
    bool canDrag_ = true;
    QPoint pressPosition_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool retired_ = false;
    bool keyboardFocus_ = false;
    QMargins shadowRoom_{6, 0, 6, 12};
    int gapBelow_ = 12;
    std::optional<CollectiveTaskCardPresentation> collective_;
    QWidget* collectiveRow_ = nullptr;
    CollectiveCapsule* chip_ = nullptr;
    CollectiveCapsule* actionButton_ = nullptr;
    QLabel* creatorLine_ = nullptr;
    QWidget* unsharedMark_ = nullptr;
};

}  // namespace dovede::app
