/*
 * Shows the board store's focus groups as a scrolling column of group cards, each holding task
 * cards, with an empty-state card at the top of the same column. Everything on screen comes from
 * refresh, which runs once at construction and again on each change the bridge reports. It updates
 * the widgets that still apply, makes the missing ones, and lets go of those whose task or group
 * is no longer projected. Clicks on a task card only call the selection and editing stores; the
 * lists themselves change when refresh next reads the stores.
 */
#include "app/screens/tasks/focus/FocusListsView.hpp"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

#include "app/platform/StoreBridge.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "core/models/shell/DovedeMetric.hpp"
#include "core/projections/board/FocusListsPresentation.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/board/BoardStore.hpp"

namespace dovede::app {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

ShellCard* quietCard(QWidget* parent) {
    auto* card = new ShellCard(DovedeMetric::cardPadding, parent);
    card->setHover(false);
    card->setHoverFollowsPointer(false);
    return card;
}

}  // namespace

FocusListsView::FocusListsView(const FocusListsStores& stores, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      bridge_(new StoreBridge(stores.notifications, FocusListsStores::fields(), this)),
      scroll_(nullptr),
      stack_(nullptr),
      emptyCard_(nullptr),
      emptyView_(nullptr) {
    setObjectName("focusLists");
    setAccessibleName("Focus Lists");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget();
    stack_ = new QVBoxLayout(content);
    // The cards keep clear of the scroll bar on the right, so they do not move when a long
    // list brings it in; a list that fits shows none.
    stack_->setContentsMargins(0, 0, 8, static_cast<int>(FocusListsPresentation::bottomPadding));
    stack_->setSpacing(static_cast<int>(FocusListsPresentation::stackSpacing));

    emptyCard_ = quietCard(content);
    emptyCard_->setObjectName("focusListsEmptyState");
    auto* emptyLayout = new QVBoxLayout(emptyCard_);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyView_ = new EmptyStateView(qstring(FocusListsPresentation::emptyTitle), qstring(FocusListsPresentation::emptyDetail),
                                    std::string(FocusListsPresentation::emptySymbol), emptyCard_);
    emptyLayout->addWidget(emptyView_);
    stack_->addWidget(emptyCard_);
    // The stretch stays last and takes the spare height, so a short list sits at the top. The
    // empty card holds index 0 for good, which is what groupFor counts from when it inserts a
    // group.
    stack_->addStretch(1);
    scroll_ = QuietScrollArea::make(content, this);
    scroll_->setObjectName("focusListsScroll");
    outer->addWidget(scroll_);

    connect(bridge_, &StoreBridge::changed, this, [this] { refresh(); });
    // The first fill reads the store directly; without it the view would hold no groups until some
    // field changed.
    refresh();
}

TaskCardView* FocusListsView::card(const WorkItemID& itemID) const {
    const auto found = cards_.find(itemID);
    return found == cards_.end() ? nullptr : found->second;
}

// Titles follow the order of groups_, where a newly made group goes to the end, and carry the text
// set by the last refresh.
std::vector<QString> FocusListsView::groupTitles() const {
    std::vector<QString> titles;
    for (const auto& group : groups_) titles.push_back(group.title->text());
    return titles;
}

// Cards come in the order last laid out, and a lane without a group gives an empty list. The
// lookups find a widget because refresh keeps an entry in cards_ for each id it stores in a
// group's shown list.
std::vector<TaskCardView*> FocusListsView::groupCards(WorkLane lane) const {
    std::vector<TaskCardView*> shown;
    for (const auto& group : groups_) {
        if (group.id != lane) continue;
        for (const auto& id : group.shown) shown.push_back(card(id));
    }
    return shown;
}

// Finds the lane's group or builds its card with blank labels and no tasks; refresh fills both in
// right after. Position counts from zero among the projected groups, so position 0 goes to layout
// index 1, just below the empty card, and position 2 to index 3. Use the returned reference before
// the next call, since adding a group to groups_ may move the others.
FocusListsView::Group& FocusListsView::groupFor(const FocusListGroupProjection& projection, int position) {
    const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.id == projection.id; });
    if (found != groups_.end()) return *found;

    auto* card = quietCard(stack_->parentWidget());
    card->setObjectName("focusListGroup." + qstring(rawValue(projection.id)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(FocusListsPresentation::groupSpacing));
    auto* header = new QWidget(card);
    auto* headerLayout = new QVBoxLayout(header);
    const int inset = static_cast<int>(FocusListsPresentation::headerHorizontalPadding);
    headerLayout->setContentsMargins(inset, 0, inset, 0);
    headerLayout->setSpacing(static_cast<int>(FocusListsPresentation::headerSpacing));
    QFont titleFont = Theme::font(FocusListsPresentation::titleSize, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, FocusListsPresentation::titleTracking);
    auto* title = KitLabels::make(QString(), titleFont, Theme::ink(), header);
    title->setObjectName("focusListGroupTitle");
    auto* description = KitLabels::make(QString(), Theme::font(FocusListsPresentation::descriptionSize), Theme::inkSoft(), header);
    description->setObjectName("focusListGroupDescription");
    description->setWordWrap(true);
    headerLayout->addWidget(title);
    headerLayout->addWidget(description);
    column->addWidget(header);
    auto* cards = new QWidget(card);
    auto* cardsLayout = new QVBoxLayout(cards);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    // The cards keep the room for their shadows below them; that room is the gap.
    cardsLayout->setSpacing(0);
    column->addWidget(cards);
    // After the empty state, in the groups' order.
    stack_->insertWidget(1 + position, card);
    groups_.push_back(Group{projection.id, card, title, description, cardsLayout, {}});
    return groups_.back();
}

// Gives the task its one widget, made on first sight and updated in place afterwards. A new widget
// has no parent yet: its id cannot be in any group's shown list, so refresh finds that list
// changed and places the card in the same pass.
TaskCardView* FocusListsView::cardFor(const WorkItemCardProjection& item, const std::optional<WorkItemID>& selection) {
    // The subscript adds a null entry for an unknown id, so null here means that the widget has
    // still to be made, and assigning through the reference stores it in the map.
    auto*& widget = cards_[item.id];
    if (widget == nullptr) {
        widget = new TaskCardView(item);
        // The handlers hold their own copy of the id because they outlive the projection passed
        // in. It stays right for the widget's whole life, since a widget here is never handed to
        // another task.
        const WorkItemID itemID = item.id;
        // The focus lists only check work off: cards are not dragged from here.
        widget->setCanDrag(false);
        connect(widget, &TaskCardView::clicked, this, [this, itemID] { stores_.selection.selectItem(itemID); });
        connect(widget, &TaskCardView::doubleClicked, this, [this, itemID] { stores_.selection.openTaskExpanded(itemID); });
        widget->setMarkDone([this, itemID] { stores_.editing.completeItem(itemID); });
    } else {
        widget->setItem(item);
    }
    // Set for new and kept cards alike, so the card that lost the selection drops its selected
    // look in the same pass.
    widget->setSelected(FocusListsPresentation::isSelected(item.id, selection));
    return widget;
}

void FocusListsView::refresh() {
    const auto projections = stores_.board.focusGroups();
    const auto& selection = stores_.selection.selectedItemID();
    emptyCard_->setVisible(FocusListsPresentation::showsEmptyState(projections));

    std::unordered_set<WorkItemID> presentCards;
    std::vector<WorkLane> presentGroups;
    int position = 0;
    for (const auto& projection : projections) {
        Group& group = groupFor(projection, position++);
        presentGroups.push_back(projection.id);
        group.title->setText(QString::fromStdString(projection.title));
        group.description->setText(QString::fromStdString(projection.description));
        group.description->setVisible(!projection.description.empty());
        std::vector<TaskCardView*> shown;
        std::vector<WorkItemID> ids;
        for (const auto& item : projection.items) {
            shown.push_back(cardFor(item, selection));
            ids.push_back(item.id);
            presentCards.insert(item.id);
        }
        // The comparison includes order: going from a, b to b, a lays the same two widgets out
        // again, while an unchanged list leaves the layout alone and its cards have already been
        // updated by cardFor. Deleting the entries taken out frees only the layout items, not the
        // card widgets.
        if (ids != group.shown) {
            while (auto* entry = group.cardsLayout->takeAt(0)) delete entry;
            auto* owner = group.cardsLayout->parentWidget();
            for (auto* card : shown) {
                // A card whose task changed groups moves here to its new group's container. Qt
                // hides a widget when its parent changes, which is why show follows below.
                if (card->parentWidget() != owner) card->setParent(owner);
                card->setGapBelow(static_cast<int>(FocusListsPresentation::groupSpacing));
                group.cardsLayout->addWidget(card);
                card->show();
            }
            group.shown = std::move(ids);
        }
    }

    // A card that left the lists goes later: its own "Move to Done" click may be what is
    // running now.
    for (auto entry = cards_.begin(); entry != cards_.end();) {
        if (presentCards.contains(entry->first)) {
            ++entry;
            continue;
        }
        entry->second->retire();
        entry = cards_.erase(entry);
    }
    // This runs after the cards are placed: a task that moved to another group has had its card
    // reparented by then, so deleting the old group card does not take it along. Hiding comes
    // first because deleteLater waits for the event loop.
    for (auto group = groups_.begin(); group != groups_.end();) {
        if (std::find(presentGroups.begin(), presentGroups.end(), group->id) != presentGroups.end()) {
            ++group;
            continue;
        }
        // Its cards are gone already; the group card itself may hold none still running.
        group->card->hide();
        group->card->deleteLater();
        group = groups_.erase(group);
    }
}

}  // namespace dovede::app
