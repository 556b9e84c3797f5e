#include "app/screens/tasks/board/BoardColumnItemsView.hpp"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

#include "app/platform/Symbols.hpp"
#include "app/screens/tasks/board/CardTransitionGhost.hpp"
#include "app/screens/tasks/board/ColumnCreateTaskButton.hpp"
#include "app/screens/tasks/board/DeleteCompletedDropZone.hpp"
#include "app/kit/TaskCardView.hpp"
#include "app/kit/CardDragMime.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/board/BoardColumnPolicy.hpp"

namespace dovede::app {

namespace {

bool isGhost(const QWidget* widget) { return dynamic_cast<const CardTransitionGhost*>(widget) != nullptr; }

bool isCard(const QWidget* widget) { return dynamic_cast<const TaskCardView*>(widget) != nullptr; }

// A card stack's layout holds the room above its cards, the cards (and pictures of cards
// coming and going), the room below them and a closing stretch.
int roomBelowIndex(QVBoxLayout* layout) { return layout->count() - 2; }

// The layout index where the card of list position `slot` belongs: pictures of cards
// coming and going keep their places and are not counted. Past the last card, the room
// below the cards.
int slotIndex(QVBoxLayout* layout, std::size_t slot) {
    std::size_t seen = 0;
    for (int index = 1; index < roomBelowIndex(layout); ++index) {
        QWidget* widget = layout->itemAt(index)->widget();
        if (!isCard(widget)) continue;
        if (seen == slot) return index;
        ++seen;
    }
    return roomBelowIndex(layout);
}

bool holdsGhost(QVBoxLayout* layout) {
    for (int index = 0; index < layout->count(); ++index) {
        if (isGhost(layout->itemAt(index)->widget())) return true;
    }
    return false;
}

// An empty widget of a fixed height that stands for cards without widgets.
QWidget* room(const char* name, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(name);
    widget->setFixedHeight(0);
    widget->hide();
    return widget;
}

void setRoom(QWidget* widget, int height) {
    widget->setFixedHeight(std::max(0, height));
    widget->setVisible(height > 0);
}

// Opens a card stack's layout with its two rooms and the closing stretch.
void openStack(QVBoxLayout* layout, QWidget* above, QWidget* below) {
    layout->addWidget(above);
    layout->addWidget(below);
    layout->addStretch(1);
}

// A card that leaves while it is still coming in takes its picture with it.
void cancelEntrance(QVBoxLayout* layout, const QWidget* card) {
    for (int index = 0; index < layout->count(); ++index) {
        auto* ghost = dynamic_cast<CardTransitionGhost*>(layout->itemAt(index)->widget());
        if (ghost != nullptr && ghost->card() == card && ghost->direction() == CardTransitionGhost::Direction::entering) {
            delete layout->takeAt(index);
            ghost->cancel();
            return;
        }
    }
}

// The card's look at the lane's width, for the picture it enters with.
QPixmap pictureAtWidth(TaskCardView* card, int width) {
    const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    card->resize(width, height);
    if (card->layout() != nullptr) card->layout()->activate();
    return card->grab();
}

QLabel* criticalText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = Theme::font(12.5, QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::color(DovedeColor::critical));
    label->setPalette(palette);
    return label;
}

// The header row of the "Blocked" group, under a faint critical hairline.
class BlockedHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 1), Theme::color(DovedeColor::critical, 0.2));
    }
};

}  // namespace

BoardColumnItemsView::BoardColumnItemsView(WorkLane lane, DropHandler onDrop, QWidget* parent)
    : QWidget(parent),
      lane_(lane),
      onDrop_(std::move(onDrop)),
      activeStack_(new QWidget(this)),
      activeLayout_(new QVBoxLayout(activeStack_)),
      blockedGroup_(new QWidget(this)),
      blockedCount_(nullptr),
      blockedLayout_(nullptr) {
    const QString laneName = QString::fromUtf8(rawValue(lane).data(), static_cast<qsizetype>(rawValue(lane).size()));
    setObjectName("boardColumnItems." + laneName);
    setAccessibleName(QString::fromUtf8(title(lane).data(), static_cast<qsizetype>(title(lane).size())));
    setAcceptDrops(true);
    setAttribute(Qt::WA_StyledBackground, false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(static_cast<int>(BoardColumnPolicy::stackSpacing));

    activeStack_->setObjectName("activeCards");
    activeStack_->setMinimumHeight(static_cast<int>(BoardColumnPolicy::activeCardsMinimumHeight));
    activeLayout_->setContentsMargins(0, 0, 0, 0);
    // The cards keep the room for their shadows below them; that room is the gap.
    activeLayout_->setSpacing(0);
    activeAbove_ = room("activeCardsAbove", activeStack_);
    activeBelow_ = room("activeCardsBelow", activeStack_);
    openStack(activeLayout_, activeAbove_, activeBelow_);
    column->addWidget(activeStack_);

    blockedGroup_->setObjectName("blockedGroup");
    auto* group = new QVBoxLayout(blockedGroup_);
    group->setContentsMargins(0, static_cast<int>(BoardColumnPolicy::blockedGroupMinimumGap), 0, 0);
    group->setSpacing(10);
    auto* header = new BlockedHeader(blockedGroup_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 12, 6, 0);
    headerRow->setSpacing(7);
    auto* symbol = new QLabel(header);
    symbol->setPixmap(Symbols::tinted("exclamationmark.octagon", 13, Theme::color(DovedeColor::critical),
                                      devicePixelRatioF()));
    headerRow->addWidget(symbol);
    auto* label = criticalText("BLOCKED", header);
    QFont labelFont = label->font();
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(labelFont);
    headerRow->addWidget(label);
    headerRow->addStretch(1);
    blockedCount_ = criticalText("0", header);
    blockedCount_->setObjectName("blockedCount");
    headerRow->addWidget(blockedCount_);
    group->addWidget(header);
    auto* blockedCards = new QWidget(blockedGroup_);
    blockedLayout_ = new QVBoxLayout(blockedCards);
    blockedLayout_->setContentsMargins(0, 0, 0, 0);
    blockedLayout_->setSpacing(0);
    blockedAbove_ = room("blockedCardsAbove", blockedCards);
    blockedBelow_ = room("blockedCardsBelow", blockedCards);
    openStack(blockedLayout_, blockedAbove_, blockedBelow_);
    group->addWidget(blockedCards);
    blockedGroup_->hide();
    column->addWidget(blockedGroup_);

    if (BoardColumnPolicy::showsCreateButton(lane)) {
        createButton_ = new ColumnCreateTaskButton(lane, this);
        connect(createButton_, &QAbstractButton::clicked, this, [this] { Q_EMIT createTaskRequested(lane_); });
        column->addWidget(createButton_);
    }
    if (lane == WorkLane::done) {
        deleteGap_ = new QWidget(this);
        deleteGap_->setObjectName("deleteZoneGap");
        deleteGap_->hide();
        column->addWidget(deleteGap_);
        deleteZone_ = new DeleteCompletedDropZone(
            [this](std::span<const DropItem> items) {
                if (onDeleteDrop_) onDeleteDrop_(items);
            },
            this);
        deleteZone_->hide();
        column->addWidget(deleteZone_);
    }
    column->addStretch(1);
}

bool BoardColumnItemsView::showsDeleteZone() const { return deleteZone_ != nullptr && !deleteZone_->isHidden(); }

void BoardColumnItemsView::setDeleteZone(bool shown, int gap) {
    if (deleteZone_ == nullptr) return;
    // The layout's spacing lies on both sides of the gap; the gap keeps the rest.
    const int spacing = static_cast<int>(BoardColumnPolicy::stackSpacing);
    deleteGap_->setFixedHeight(std::max(0, gap - spacing));
    deleteGap_->setVisible(shown);
    deleteZone_->setVisible(shown);
    settleHeight();
}

void BoardColumnItemsView::setDeleteDropHandler(std::function<void(std::span<const DropItem>)> onDeleteDrop) {
    onDeleteDrop_ = std::move(onDeleteDrop);
}

void BoardColumnItemsView::setCards(const std::vector<TaskCardView*>& active,
                                    const std::vector<TaskCardView*>& blocked, std::optional<CardMotion> motion,
                                    std::optional<Stretch> stretch) {
    const Stretch shown = stretch.value_or(Stretch{0, 0, 0, 0, active.size(), blocked.size()});
    std::unordered_set<const QWidget*> kept(active.begin(), active.end());
    kept.insert(blocked.begin(), blocked.end());
    letGo(kept, motion);
    setRoom(activeAbove_, shown.activeAbove);
    setRoom(activeBelow_, shown.activeBelow);
    setRoom(blockedAbove_, shown.blockedAbove);
    setRoom(blockedBelow_, shown.blockedBelow);
    placeCards(activeLayout_, active, BoardColumnPolicy::cardSpacing, motion);
    placeCards(blockedLayout_, blocked, BoardColumnPolicy::blockedCardSpacing, motion);
    blockedCount_->setText(QString::number(shown.blockedCount));
    blockedGroup_->setVisible(shown.blockedCount > 0);
    // The Blocked group follows the lane's cards at once: the active stack keeps its least
    // height (a large drop target) only while nothing follows it, and without active
    // cards the group starts at the top.
    activeStack_->setMinimumHeight(shown.blockedCount == 0 ? static_cast<int>(BoardColumnPolicy::activeCardsMinimumHeight)
                                                           : 0);
    activeStack_->setVisible(shown.activeCount > 0 || shown.blockedCount == 0 || holdsGhost(activeLayout_));
    blockedGroup_->layout()->setContentsMargins(
        0, shown.activeCount == 0 ? 0 : static_cast<int>(BoardColumnPolicy::blockedGroupMinimumGap), 0, 0);
    settleHeight();
}

void BoardColumnItemsView::release(const std::vector<TaskCardView*>& cards) {
    for (auto* card : cards) {
        for (QVBoxLayout* layout : {activeLayout_, blockedLayout_}) {
            cancelEntrance(layout, card);
            const int index = layout->indexOf(card);
            if (index >= 0) delete layout->takeAt(index);
        }
    }
}

int BoardColumnItemsView::activeCardsTop() const { return activeStack_->y(); }

int BoardColumnItemsView::blockedCardsTop() const {
    const QWidget* cards = blockedLayout_->parentWidget();
    return blockedGroup_->y() + cards->y();
}

void BoardColumnItemsView::settleHeight() {
    // The lane's scroll area sizes this view from its height for the width when this view
    // asks for a new layout, which it does before the card stacks inside have taken in the
    // change: without this, it kept the height of the step before, and a lane whose cards
    // had just gone (as in a clear) kept a scroll bar for room it no longer needed. The
    // stacks settle first, then this view asks again.
    activeLayout_->activate();
    blockedLayout_->activate();
    layout()->invalidate();
}

void BoardColumnItemsView::letGo(const std::unordered_set<const QWidget*>& kept, std::optional<CardMotion> motion) {
    letGo(activeLayout_, kept, motion);
    letGo(blockedLayout_, kept, motion);
}

void BoardColumnItemsView::letGo(QVBoxLayout* layout, const std::unordered_set<const QWidget*>& kept,
                                 std::optional<CardMotion> motion) {
    QWidget* owner = layout->parentWidget();
    std::vector<QWidget*> leaving;
    for (int index = 0; index < layout->count() - 1; ++index) {
        QWidget* widget = layout->itemAt(index)->widget();
        if (isCard(widget) && !kept.contains(widget)) leaving.push_back(widget);
    }
    for (QWidget* widget : leaving) {
        auto* card = dynamic_cast<TaskCardView*>(widget);
        cancelEntrance(layout, widget);
        // A card still on its way in has no settled look to fade out from. The picture is
        // taken before the place is looked up: taking it may run pending deletions.
        const bool pictured = card != nullptr && motion && card->isVisible() && !card->size().isEmpty();
        QPixmap picture = pictured ? card->grab() : QPixmap();
        const int index = layout->indexOf(widget);
        if (index >= 0) delete layout->takeAt(index);
        if (!pictured || index < 0) continue;
        auto* ghost = new CardTransitionGhost(card, std::move(picture), card->size(),
                                              CardTransitionGhost::Direction::leaving, *motion->scheduler,
                                              motion->seconds, {}, owner);
        layout->insertWidget(index, ghost);
        ghost->show();
    }
}

void BoardColumnItemsView::placeCards(QVBoxLayout* layout, const std::vector<TaskCardView*>& cards, double gap,
                                      std::optional<CardMotion> motion) {
    QWidget* owner = layout->parentWidget();
    for (std::size_t position = 0; position < cards.size(); ++position) {
        auto* card = cards[position];
        int index = slotIndex(layout, position);
        if (layout->itemAt(index)->widget() == card) continue;
        const int current = layout->indexOf(card);
        if (current >= 0) {
            // A move within the lane: the layout item keeps its cached size.
            delete layout->takeAt(current);
            layout->insertWidget(slotIndex(layout, position), card);
            continue;
        }
        if (card->parentWidget() != owner) card->setParent(owner);
        card->setGapBelow(static_cast<int>(gap));
        const int width = owner->width();
        if (!motion || !isVisible() || width <= 0) {
            layout->insertWidget(index, card);
            card->show();
            continue;
        }
        // The card waits hidden behind its picture, which takes its place as it fades in.
        QPointer<TaskCardView> entering(card);
        QPixmap picture = pictureAtWidth(card, width);
        card->hide();
        index = slotIndex(layout, position);
        layout->insertWidget(index, card);
        auto* ghost = new CardTransitionGhost(
            card, std::move(picture), card->size(), CardTransitionGhost::Direction::entering, *motion->scheduler,
            motion->seconds,
            [entering, layout] {
                if (entering && layout->indexOf(entering) >= 0) entering->show();
            },
            owner);
        layout->insertWidget(index, ghost);
        ghost->show();
    }
}

std::vector<DropItem> BoardColumnItemsView::dropItems(const QMimeData& mime) {
    if (!mime.hasFormat(CardDragMime::format)) {
        return mime.formats().isEmpty() ? std::vector<DropItem>{} : std::vector<DropItem>{DropItem{DropItem::Other{}}};
    }
    return {DropItem{DropItem::Data{mime.data(CardDragMime::format).toStdString()}}};
}

void BoardColumnItemsView::handleDrop(const QMimeData& mime) {
    const auto items = dropItems(mime);
    if (onDrop_) {
        onDrop_(lane_, items);
    }
}

void BoardColumnItemsView::setDropTargeted(bool targeted) {
    if (targeted == isDropTargeted_) {
        return;
    }
    isDropTargeted_ = targeted;
    update();
}

void BoardColumnItemsView::paintEvent(QPaintEvent*) {
    if (!isDropTargeted_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 20, 20);
    painter.fillPath(shape, Theme::color(DovedeColor::accentWash, 0.78));
}

void BoardColumnItemsView::dragEnterEvent(QDragEnterEvent* event) {
    if (CardDragMime::carriesCard(event->mimeData())) {
        setDropTargeted(true);
        event->acceptProposedAction();
    }
}

void BoardColumnItemsView::dragMoveEvent(QDragMoveEvent* event) {
    if (CardDragMime::carriesCard(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void BoardColumnItemsView::dragLeaveEvent(QDragLeaveEvent*) { setDropTargeted(false); }

void BoardColumnItemsView::dropEvent(QDropEvent* event) {
    setDropTargeted(false);
    if (event->mimeData() == nullptr) {
        return;
    }
    event->acceptProposedAction();
    handleDrop(*event->mimeData());
}

}  // namespace dovede::app
