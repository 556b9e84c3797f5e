#pragma once

#include <QWidget>

#include <optional>
#include <unordered_map>
#include <vector>

#include "core/models/board/FocusListGroupProjection.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "app/screens/tasks/focus/FocusListsStores.hpp"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace dovede::app {

class EmptyStateView;
class TaskCardView;
class ShellCard;
class StoreBridge;

// The focus lists display of the Tasks section: the unblocked work in progress as a
// scrolling column of group cards, each a header over its task cards. A card click selects
// the task, a double-click opens it in the full editor, and its "Move to Done" button
// completes it; there is no dragging here. One card widget per task is kept and updated in
// place as the store changes.
class FocusListsView : public QWidget {
    Q_OBJECT

public:
    explicit FocusListsView(const FocusListsStores& stores, QWidget* parent = nullptr);

    void refresh();
    TaskCardView* card(const WorkItemID& itemID) const;
    std::size_t cardCount() const { return cards_.size(); }
    // The empty state's card, shown only when there is no group.
    ShellCard* emptyState() const { return emptyCard_; }
    EmptyStateView* emptyStateView() const { return emptyView_; }
    // The shown groups' header titles, in order.
    std::vector<QString> groupTitles() const;
    // The cards of the shown group `lane`, in display order.
    std::vector<TaskCardView*> groupCards(WorkLane lane) const;

private:
    struct Group {
        WorkLane id;
        ShellCard* card;
        QLabel* title;
        QLabel* description;
        QVBoxLayout* cardsLayout;
        std::vector<WorkItemID> shown;
    };

    Group& groupFor(const FocusListGroupProjection& projection, int position);
    TaskCardView* cardFor(const WorkItemCardProjection& item, const std::optional<WorkItemID>& selection);

    FocusListsStores stores_;
    StoreBridge* bridge_;
    QScrollArea* scroll_;
    QVBoxLayout* stack_;
    ShellCard* emptyCard_;
    EmptyStateView* emptyView_;
    std::vector<Group> groups_;
    std::unordered_map<WorkItemID, TaskCardView*> cards_;
};

}  // namespace dovede::app
