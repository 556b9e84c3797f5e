/*
 * Runs the heads-up screen as a loop: clicks, edits and store changes become actions, dispatch
 * feeds them to the reducer one at a time, carries out the resulting effects on the stores, and
 * then renders once from the new state. Widgets hold no decisions of their own; render sets them
 * from state_ and inputs_. Beside that loop runs the care of typed text: words the server returned
 * go back into the editor or into a banner, and words left unsent are handed to the assumptions
 * store.
 */
#include "app/screens/headsup/HeadsUpView.hpp"

#include "app/kit/notices/SharedEditHandBackBanner.hpp"
#include "core/projections/sync/SharedEditHandBackPresentation.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/assumptions/AssumptionsStore.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/platform/StoreBridge.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "app/screens/headsup/HeadsUpCard.hpp"
#include "app/screens/headsup/HeadsUpInspector.hpp"
#include "app/screens/headsup/HeadsUpPillButton.hpp"
#include "app/screens/headsup/HeadsUpStoreCall.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "app/screens/headsup/RecentlyDecidedRow.hpp"
#include "app/kit/EmptyStateView.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/headsup/HeadsUpScreenModel.hpp"
#include "core/projections/headsup/HeadsUpScreenPresentation.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/support/types/Overloaded.hpp"
#include "core/stores/selection/SelectionStore.hpp"

namespace dovede::app {

namespace {

constexpr int inspectorWidth = 360;

// Both fonts are the same here, so only the colours tell the chosen tab. The transparent fill lets
// the capsule behind an unchosen tab show.
HeadsUpPillButton::Look tabLook() {
    return {Theme::font(13, QFont::DemiBold), Theme::font(13, QFont::DemiBold), Theme::inkMeta(), Theme::ink(),
            QColor(Qt::transparent), Theme::inset(), QMargins(14, 7, 14, 7), 16};
}

// The radius is far above half of a chip's height; the button caps it, which gives round ends at
// any font size.
HeadsUpPillButton::Look chipLook() {
    return {Theme::font(12.5, QFont::Medium), Theme::font(12.5, QFont::DemiBold), Theme::inkSoft(), Theme::accent(),
            Theme::quiet(), Theme::accentWash(), QMargins(12, 6, 12, 6), 1000};
}

// The tab switch's capsule behind its two buttons.
class TabSwitch final : public QWidget {
public:
    explicit TabSwitch(QWidget* parent) : QWidget(parent) { setObjectName("headsUpTabSwitch"); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 18, 18);
        painter.fillPath(shape, Theme::quiet());
    }
};

}  // namespace

// Builds all the widgets first and dispatches Appear last, because that dispatch renders and so
// uses the tabs, chips, pages and inspector. The order of pages matters too: render picks page 0
// for "needs you" and page 1 for the decided list.
HeadsUpView::HeadsUpView(const HeadsUpStores& stores, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      bridge_(new StoreBridge(stores_.notifications, HeadsUpStores::fields(), this)),
      chipRow_(new QWidget(this)),
      pages_(new QStackedWidget(this)),
      cardList_(new QWidget()),
      cardLayout_(new QVBoxLayout(cardList_)),
      inspector_(new HeadsUpInspector(stores_, this)),
      decidedList_(new QWidget()),
      decidedLayout_(new QVBoxLayout(decidedList_)) {
    setObjectName("headsUpView");
    auto* layout = new QVBoxLayout(this);
    // Clear of the window's edge on the right, as the header is on the left.
    layout->setContentsMargins(0, 0, 24, 0);
    layout->setSpacing(16);

    auto* toolbar = new QHBoxLayout();
    toolbar->setSpacing(16);
    auto* tabSwitch = new TabSwitch(this);
    auto* tabRow = new QHBoxLayout(tabSwitch);
    tabRow->setContentsMargins(2, 2, 2, 2);
    tabRow->setSpacing(2);
    const std::array<const char*, 2> tabNames{"headsUpTabNeedsYou", "headsUpTabRecentlyDecided"};
    // render matches buttons to the view's tabs by position, so the order built here has to be the
    // order the presentation gives them in.
    for (int index = 0; index < 2; ++index) {
        auto* button = new HeadsUpPillButton(tabLook(), tabSwitch);
        button->setObjectName(tabNames[index]);
        tabRow->addWidget(button);
        tabs_.push_back(button);
        const auto tab = index == 0 ? HeadsUpTab::needsYou : HeadsUpTab::recentlyDecided;
        connect(button, &QPushButton::clicked, this,
                [this, tab] { dispatch(HeadsUpScreenAction{HeadsUpScreenAction::ChooseTab{tab}}); });
    }
    toolbar->addWidget(tabSwitch);
    toolbar->addSpacing(8);
    toolbar->addStretch(1);
    chipRow_->setObjectName("headsUpKindChips");
    auto* chipLayout = new QHBoxLayout(chipRow_);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(6);
    const std::array<const char*, 3> chipNames{"headsUpChipAll", "headsUpChipAssumptions", "headsUpChipBlockers"};
    // The first chip carries no kind, which clears the filter. Names and values are paired by
    // index, and render fills the titles by the same index.
    const std::array<std::optional<HeadsUpItemKind>, 3> chipValues{std::nullopt, HeadsUpItemKind::assumption,
                                                                   HeadsUpItemKind::blocker};
    for (int index = 0; index < 3; ++index) {
        auto* chip = new HeadsUpPillButton(chipLook(), chipRow_);
        chip->setObjectName(chipNames[index]);
        chipLayout->addWidget(chip);
        chips_.push_back(chip);
        connect(chip, &QPushButton::clicked, this, [this, value = chipValues[index]] {
            dispatch(HeadsUpScreenAction{HeadsUpScreenAction::ChooseKindFilter{value}});
        });
    }
    toolbar->addWidget(chipRow_);
    layout->addLayout(toolbar);

    // What was typed here and came back from the server stays in view, with the text to
    // copy, until its assumption's editor takes it or the person dismisses it: the editor
    // may be gone (someone decided the assumption first).
    handBacks_ = new SharedEditHandBackBanner(this);
    handBacks_->setObjectName("headsUpHandBackBanner");
    connect(handBacks_, &SharedEditHandBackBanner::dismissRequested, this, [this](qint64 handBackID) {
        stores_.assumptions.dismissReturnedText(handBackID);
    });
    // Words that came back for an assumption that no longer waits here (both kept it, say)
    // can still join its thread, as a comment.
    connect(handBacks_, &SharedEditHandBackBanner::addToThreadRequested, this, [this](qint64 handBackID) {
        for (const auto& handBack : stores_.assumptions.returnedTexts()) {
            // A hand-back without a command has no assumption or text to read, so the request ends
            // without doing anything.
            if (handBack.id != handBackID || !handBack.command) continue;
            const auto assumptionID = SharedTypedWrite::assumptionID(*handBack.command);
            const auto typed = SharedTypedWrite::typed(*handBack.command);
            if (!assumptionID || !typed) return;
            const std::string text = typed->text;
            // The text leaves the banner only once the store has taken the comment; after a
            // refusal it stays there to be copied or tried again.
            if (HeadsUpStoreCall::accepted(stores_.lastError,
                                           [&] { stores_.assumptions.commentOnAssumption(*assumptionID, text); })) {
                stores_.assumptions.dismissReturnedText(handBackID);
            }
            // Leaving at the match means the loop reads nothing more from the list after calls
            // that may have changed it.
            return;
        }
    });
    layout->addWidget(handBacks_);

    // "Needs you": the list beside the inspector.
    auto* needsYou = new QWidget(pages_);
    auto* columns = new QHBoxLayout(needsYou);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(16);
    cardList_->setObjectName("headsUpList");
    cardLayout_->setContentsMargins(0, 0, 0, 24);
    // The cards keep room for their shadows around them; that room is the gap between them.
    cardLayout_->setSpacing(0);
    // The stretch stays last and pushes the cards to the top; renderCards inserts by index from 0,
    // which keeps them ahead of it.
    cardLayout_->addStretch(1);
    cardScroll_ = QuietScrollArea::make(cardList_, needsYou);
    columns->addWidget(cardScroll_, 1);
    // The card itself is the inspector's width; the room for its shadow comes on top.
    const QMarginsF shadow = ShellChrome::cardShadowMargins();
    inspector_->setFixedWidth(inspectorWidth + static_cast<int>(shadow.left() + shadow.right()));
    columns->addWidget(inspector_, 0);
    pages_->addWidget(needsYou);

    decidedList_->setObjectName("headsUpDecidedList");
    decidedLayout_->setContentsMargins(0, 0, 0, 24);
    decidedLayout_->setSpacing(0);
    decidedLayout_->addStretch(1);
    decidedScroll_ = QuietScrollArea::make(decidedList_, pages_);
    pages_->addWidget(decidedScroll_);
    layout->addWidget(pages_, 1);

    connect(inspector_, &HeadsUpInspector::reasonEdited, this, [this](const QString& text) {
        // The project is noted at the time of typing, because another one may be active when the
        // unsent text is handed back in dispatch.
        reasonProjectID_ = stores_.access.context().activeProjectID;
        dispatch(HeadsUpScreenAction{HeadsUpScreenAction::EditReason{text.toStdString()}});
    });
    connect(bridge_, &StoreBridge::changed, this, [this] {
        // The dispatch comes first so that state_ and inputs_ already describe the new snapshot
        // when the returned text looks for the assumption on show.
        dispatch(HeadsUpScreenAction{HeadsUpScreenAction::InputsChanged{}});
        takeReturnedReason();
    });
    dispatch(HeadsUpScreenAction{HeadsUpScreenAction::Appear{}});
    takeReturnedReason();
}

HeadsUpView::~HeadsUpView() {
    // A text taken back into the editor and not sent is shown again among the hand-backs.
    stores_.assumptions.returnTakenTexts(std::nullopt);
}

// The assumption the inspector's text belongs to: the selected row's own, or the one a challenge
// response refers to. Any other row, or no selection, gives nullopt. It works from inputs_ as last
// read by dispatch, not from the stores directly.
std::optional<AssumptionID> HeadsUpView::shownAssumptionID() const {
    const auto view = HeadsUpScreenPresentation::view(state_, inputs_.items);
    if (!view.selected) return std::nullopt;
    if (const auto* own = std::get_if<HeadsUpItem::Ref::Assumption>(&view.selected->ref().value)) return own->id;
    if (const auto* answer = std::get_if<HeadsUpItem::Ref::ChallengeResponse>(&view.selected->ref().value)) {
        return answer->id;
    }
    return std::nullopt;
}

void HeadsUpView::takeReturnedReason() {
    // The editor gets the first chance at a returned text; the banner is filled afterwards, from
    // what the store lists at that point.
    takeReturnedReasonIntoEditor();
    handBacks_->setNotices(SharedEditHandBackPresentation::varidEzNotices(
        stores_.assumptions.returnedTexts(), stores_.access.context().activeProjectID, stores_.access.context().snapshot));
}

void HeadsUpView::takeReturnedReasonIntoEditor() {
    // A comment, reason or note the server did not take comes back into the editor of its
    // assumption, unless the person has typed something new there meanwhile.
    if (!state_.decisionReason.empty()) return;
    const std::optional<AssumptionID> assumptionID = shownAssumptionID();
    if (!assumptionID) return;
    if (auto text = stores_.assumptions.takeReturnedText(*assumptionID)) {
        dispatch(HeadsUpScreenAction{HeadsUpScreenAction::EditReason{std::move(*text)}});
    }
}

// Gathers everything the reducer may look at into one value, so that a single action is judged
// against a single reading of the stores.
HeadsUpScreenInputs HeadsUpView::readInputs() const {
    HeadsUpScreenInputs inputs;
    inputs.items = stores_.headsUp.headsUpItems();
    inputs.requestedRowID = stores_.selection.requestedHeadsUpRowID();
    inputs.selectedAssumptionID = stores_.selection.selectedAssumptionID();
    inputs.navigation = stores_.selection.selectedNavigation();
    return inputs;
}

// Queues the action and, unless a loop is already running, works the queue until it is empty. For
// example, choosing a card may write the selected assumption into the store; the notification
// calls dispatch again with InputsChanged, which only joins the queue and is reduced after the
// first action is finished. The screen is rendered once, after the last of them.
void HeadsUpView::dispatch(HeadsUpScreenAction action) {
    pending_.push_back(std::move(action));
    // An effect's write into the store comes back as a notification while the effect
    // runs; it waits its turn instead of nesting.
    if (dispatching_) return;
    dispatching_ = true;
    while (!pending_.empty()) {
        // Moved out and popped before any effect runs, so an action queued by an effect lands
        // behind it and cannot disturb it.
        const auto next = std::move(pending_.front());
        pending_.pop_front();
        // Read again for each action, since the effects of the one before may have changed the
        // stores.
        inputs_ = readInputs();
        // state_ is moved from until the next line puts the result back, so nothing may read it in
        // between.
        auto update = HeadsUpScreenModel::reduce(std::move(state_), next, inputs_);
        state_ = std::move(update.state);
        if (update.shownRowReplaced) inspector_->holdPresses();
        // A card she chose is what she means to decide on.
        if (std::holds_alternative<HeadsUpScreenAction::SelectItem>(next.value)) inspector_->releasePresses();
        for (const auto& effect : update.effects) run(effect);
        // The row changed under text that was not sent. It goes to the store under the assumption
        // and project it was typed for, not those on show now.
        if (update.unsentReason) {
            stores_.assumptions.handBackUnsentText(reasonProjectID_, update.unsentReason->assumptionID,
                                                   std::move(update.unsentReason->text));
        }
    }
    // Cleared before the calls below: a notification they cause must start its own loop. With the
    // flag still set, its action would lie in the queue until some later dispatch.
    dispatching_ = false;
    // A text taken back into the editor stays kept until it is sent, and is shown again
    // among the hand-backs when its row leaves the editor.
    stores_.assumptions.returnTakenTexts(shownAssumptionID());
    render();
}

// Each effect is one write into the selection store. The visit has a handler for each kind, so a
// new kind of effect without one does not compile.
void HeadsUpView::run(const HeadsUpScreenEffect& effect) {
    std::visit(Overloaded{
                   [&](const HeadsUpScreenEffect::SetSelectedAssumption& value) {
                       stores_.selection.setSelectedAssumptionID(value.assumptionID);
                   },
                   [&](const HeadsUpScreenEffect::ClearRequestedRow&) {
                       stores_.selection.setRequestedHeadsUpRowID(std::nullopt);
                   },
               },
               effect.value);
}

// Brings the widgets in line with the current state. It runs after every drained queue, even when
// nothing visible changed, so the steps below reuse what is already there where they can.
void HeadsUpView::render() {
    const auto view = HeadsUpScreenPresentation::view(state_, inputs_.items);
    // Both lengths bound the loop, so a view with fewer titles than there are buttons leaves the
    // rest as they were.
    for (std::size_t index = 0; index < tabs_.size() && index < view.tabs.size(); ++index) {
        tabs_[index]->setText(QString::fromStdString(view.tabs[index].title));
        tabs_[index]->setAccessibleName(tabs_[index]->text());
        tabs_[index]->setChosen(view.tabs[index].active);
        tabs_[index]->updateGeometry();
    }
    // A view without chips hides the whole row; the loop below then has nothing to do.
    chipRow_->setVisible(!view.chips.empty());
    for (std::size_t index = 0; index < chips_.size() && index < view.chips.size(); ++index) {
        chips_[index]->setText(QString::fromStdString(view.chips[index].title));
        chips_[index]->setAccessibleName(chips_[index]->text());
        chips_[index]->setChosen(view.chips[index].selected);
        chips_[index]->updateGeometry();
    }
    const bool needsYou = state_.tab == HeadsUpTab::needsYou;
    pages_->setCurrentIndex(needsYou ? 0 : 1);
    if (view.emptyState) {
        // Clears the cards before the empty state goes in, so the two are not on show together.
        renderCards({}, std::nullopt);
        const auto& empty = *view.emptyState;
        showEmptyState(cardLayout_, emptyState_, empty.title, empty.detail, empty.symbol);
    } else {
        if (emptyState_ != nullptr) {
            emptyState_->hide();
            emptyState_->deleteLater();
            // The widget is deleted later, so the pointer must be dropped now; a null slot also
            // makes showEmptyState build a new card next time.
            emptyState_ = nullptr;
            emptyTitle_.clear();
        }
        renderCards(view.cards, view.selected);
    }
    QuietScrollArea::refit(cardScroll_);
    // The inspector gets the text back from the state, so an edit makes a full round: reported,
    // reduced, then shown.
    inspector_->showItem(view.selected, QString::fromStdString(state_.decisionReason));
    // The decided list is read only while its tab shows.
    if (!needsYou) {
        renderDecided();
        QuietScrollArea::refit(decidedScroll_);
    }
}

// Matches cards to items by row id and keeps those that remain. With cards a, b, c on show and
// items c, a, d coming in, b is dropped, d is created, a and c are updated in place, and the
// layout is put in the order c, a, d. Ids have to be distinct, as the map holds one card for each.
void HeadsUpView::renderCards(const std::vector<HeadsUpItem>& items, const std::optional<HeadsUpItem>& selected) {
    std::vector<std::string> order;
    for (const auto& item : items) order.push_back(item.id());
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (std::ranges::find(order, it->first) == order.end()) {
            // Later, not now: the card may be the one whose click led here.
            it->second->hide();
            it->second->deleteLater();
            // erase invalidates the iterator it is given and returns the next one, so the loop
            // advances either here or in the other branch.
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& item : items) {
        auto found = cards_.find(item.id());
        if (found == cards_.end()) {
            auto* card = new HeadsUpCard(item, cardList_);
            // Captured by value when the card is made, because the item belongs to the caller and
            // is gone by the time of a click. Later setItem calls do not alter it.
            const auto ref = item.ref();
            connect(card, &HeadsUpCard::clicked, this,
                    [this, ref] { dispatch(HeadsUpScreenAction{HeadsUpScreenAction::SelectItem{ref}}); });
            found = cards_.emplace(item.id(), card).first;
        } else {
            found->second->setItem(item);
        }
        found->second->setSelected(selected && selected->id() == item.id());
    }
    // The layout is touched only when the ids or their order change; a new selection or new
    // content in the same rows leaves it alone.
    if (order != cardOrder_) {
        for (const auto& id : order) cardLayout_->removeWidget(cards_.at(id));
        // Dropped cards may still sit in the layout, hidden, until they are deleted. Inserting
        // from index 0 puts the current ones ahead of them and of the stretch.
        for (std::size_t index = 0; index < order.size(); ++index) {
            cardLayout_->insertWidget(static_cast<int>(index), cards_.at(order[index]));
            cards_.at(order[index])->show();
        }
        cardOrder_ = std::move(order);
    }
}

// Serves both lists: `slot` is the caller's own pointer to its empty card and is updated here. The
// title, kept as a property on the card, decides whether the card is reused, so repeated renders
// with the same title do not rebuild it.
void HeadsUpView::showEmptyState(QVBoxLayout* layout, QWidget*& slot, const std::string& title,
                                 const std::string& detail, const std::string& symbol) {
    if (slot != nullptr && slot->property("emptyTitle").toString() == QString::fromStdString(title)) return;
    if (slot != nullptr) {
        slot->hide();
        slot->deleteLater();
    }
    auto* card = new ShellCard(20, layout->parentWidget());
    card->setObjectName("headsUpEmptyState");
    card->setProperty("emptyTitle", QString::fromStdString(title));
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(new EmptyStateView(QString::fromStdString(title), QString::fromStdString(detail), symbol, card));
    layout->insertWidget(0, card);
    slot = card;
}

// Unlike the cards, these rows are rebuilt as a whole, and only when the items or the time differ
// from those last shown. The time counts because each row is built with it: the same items a
// moment later may need new rows.
void HeadsUpView::renderDecided() {
    auto items = stores_.headsUp.recentlyDecidedItems();
    const auto now = stores_.now();
    if (shownDecided_ && shownDecided_->first == items && shownDecided_->second == now) return;
    for (auto* row : decidedRows_) {
        // Hidden at once, since deletion waits for the event loop and the old rows would otherwise
        // stand among the new ones.
        row->hide();
        row->deleteLater();
    }
    decidedRows_.clear();
    if (items.empty()) {
        const auto texts = HeadsUpScreenPresentation::nothingDecided();
        showEmptyState(decidedLayout_, decidedEmpty_, texts.title, texts.detail, texts.symbol);
    } else {
        if (decidedEmpty_ != nullptr) {
            decidedEmpty_->hide();
            decidedEmpty_->deleteLater();
            decidedEmpty_ = nullptr;
        }
        for (std::size_t index = 0; index < items.size(); ++index) {
            auto* row = new RecentlyDecidedRow(items[index], now, decidedList_);
            decidedLayout_->insertWidget(static_cast<int>(index), row);
            decidedRows_.push_back(row);
        }
    }
    // Stored last: the move empties `items`, which the branches above still read.
    shownDecided_.emplace(std::move(items), now);
}

// Lists the cards from top to bottom by following cardOrder_, as the map does not keep the
// screen's order. While renderCards is at work the order can still name a card already erased, and
// the lookup skips it.
std::vector<HeadsUpCard*> HeadsUpView::cards() const {
    std::vector<HeadsUpCard*> result;
    for (const auto& id : cardOrder_) {
        if (const auto found = cards_.find(id); found != cards_.end()) result.push_back(found->second);
    }
    return result;
}

// Gives nullptr when no card is held for the row, for instance when the filter leaves it out.
HeadsUpCard* HeadsUpView::card(const std::string& rowID) const {
    const auto found = cards_.find(rowID);
    return found == cards_.end() ? nullptr : found->second;
}

}  // namespace dovede::app
