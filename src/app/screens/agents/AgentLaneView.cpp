/*
 * Keeps a scrolling column of cards and builds them only as far as the viewport needs. setContent
 * takes the lane's whole list, reuses cards by task id and puts the kept ones in the new order;
 * buildVisible then adds more until they reach past the viewport, and runs again on scrolling and
 * resizing. Between calls the first builtCount_ items of the layout are the cards of the first
 * builtCount_ entries, followed by the note, the reserve and the stretch. Placeholders take the
 * cards' places only while there are no entries.
 */
#include "app/screens/agents/AgentLaneView.hpp"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

#include "app/kit/BoardLanePanel.hpp"
#include "app/kit/Theme.hpp"
#include "app/screens/agents/AgentBoardParts.hpp"
#include "app/screens/agents/AgentTaskCardView.hpp"

namespace dovede::app {

namespace {

// The lane's full width less its side padding: 318 - 32 = 286.
constexpr int laneWidth = AgentLaneView::fullWidth - 32;

// The grey card shown while agent work loads: two bars on an unselected card's fill.
class PlaceholderCard : public QWidget {
public:
    explicit PlaceholderCard(QWidget* parent) : QWidget(parent) {
        setObjectName("agentPlaceholderCard");
        setMinimumHeight(64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {laneWidth - 4, 64}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-point inset centres the 1-point outline on whole pixels, so its edges stay
        // sharp and are not cut off at the widget's border.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        painter.fillPath(shape, Theme::canvas());
        painter.fillPath(shape, Theme::quiet());
        painter.setPen(QPen(Theme::color(DovedeColor::ink, 0.1), 1));
        painter.drawPath(shape);
        const double middle = height() / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::color(DovedeColor::ink, 0.08));
        // The bars keep inside a card narrowed with its lane.
        const double room = std::max(0, width() - 32);
        // The bars lie evenly about the middle with 8 points between them: at a height of 64 they
        // cover 18 to 28 and 36 to 46.
        painter.drawRoundedRect(QRectF(16, middle - 14, std::min(180.0, room), 10), 5, 5);
        painter.setBrush(Theme::color(DovedeColor::ink, 0.06));
        painter.drawRoundedRect(QRectF(16, middle + 4, std::min(120.0, room), 10), 5, 5);
    }
};

}  // namespace

// The lane takes over the title widget, which becomes its child and is deleted with it.
AgentLaneView::AgentLaneView(QWidget* title, QWidget* parent) : QWidget(parent), title_(title) {
    setObjectName("agentLane");
    // Full width until the row fits it to its own (AgentTaskBoardView).
    setFixedWidth(fullWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    title_->setParent(this);
    layout->addWidget(title_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("agentLaneScroll");
    // No stop of the Tab chain: the cards in it are.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    column_ = new QWidget(scroll_);
    cards_ = new QVBoxLayout(column_);
    cards_->setContentsMargins(2, 2, 2, 2);
    cards_->setSpacing(10);
    note_ = AgentBoardParts::label("", 13, QFont::Normal, Theme::inkSoft(), column_, true);
    note_->setObjectName("laneNote");
    note_->setAlignment(Qt::AlignHCenter);
    note_->setContentsMargins(18, 18, 18, 18);
    note_->hide();
    reserve_ = new QWidget(column_);
    reserve_->setObjectName("laneReserve");
    reserve_->setFixedHeight(0);
    cards_->addWidget(note_);
    cards_->addWidget(reserve_);
    // Takes the height left over, so a short list stays at the top instead of spreading its cards
    // over the lane.
    cards_->addStretch(1);
    scroll_->setWidget(column_);
    // The lane draws nothing behind its cards: the board's backdrop shows through.
    column_->setAutoFillBackground(false);
    layout->addWidget(scroll_, 1);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisible(); });
}

void AgentLaneView::clearPlaceholders() {
    // Deleting a widget also takes it out of its layout, so the card positions start at 0 again
    // afterwards.
    for (QWidget* placeholder : placeholders_) delete placeholder;
    placeholders_.clear();
}

void AgentLaneView::showPlaceholders(int count) {
    // Emptying the lane first sets builtCount_ to 0 and removes the old cards, so a scroll or
    // resize during loading builds nothing. The clock reading and calendar are passed back
    // unchanged.
    setContent({}, std::nullopt, now_, calendar_);
    clearPlaceholders();
    for (int i = 0; i < count; ++i) {
        auto* placeholder = new PlaceholderCard(column_);
        cards_->insertWidget(i, placeholder);
        placeholders_.push_back(placeholder);
    }
}

int AgentLaneView::placeholderCount() const { return static_cast<int>(placeholders_.size()); }

void AgentLaneView::setContent(std::vector<Entry> entries, std::optional<std::string> note, Instant now,
                               const ZonedCalendar* calendar) {
    clearPlaceholders();
    now_ = now;
    // The calendar is not owned. It must stay alive until the next setContent replaces it, because
    // retell and nextAgeChange read it between calls.
    calendar_ = calendar;
    note_->setVisible(note.has_value());
    if (note) note_->setText(AgentBoardParts::shown(*note));
    // Cards of tasks that left the lane go; the others stay built and are updated in place.
    std::unordered_set<WorkItemID> present;
    present.reserve(entries.size());
    for (const auto& entry : entries) present.insert(entry.card.id);
    for (auto it = built_.begin(); it != built_.end();) {
        if (!present.contains(it->first)) {
            cards_->removeWidget(it->second);
            it->second->hide();
            // A card may be the sender of the signal being handled, so it is hidden now and
            // deleted only back in the event loop.
            it->second->deleteLater();
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
    entries_ = std::move(entries);
    // As many cards stay built as before, unless the new list is shorter. With A B C D built and C
    // A E F B arriving, D goes and keep is 4. The loop leaves C A E F in front and B at position
    // 4; B is dropped below and buildVisible builds it anew.
    const std::size_t keep = std::min(entries_.size(), std::max(builtCount_, std::size_t(0)));
    builtCount_ = 0;
    // The built prefix again, in the lane's new order.
    for (std::size_t i = 0; i < keep; ++i) {
        AgentTaskCardView* card = cardFor(entries_[i]);
        const int at = cards_->indexOf(card);
        // A card already in its place is not touched; a new one has index -1 and is only inserted.
        // Working from the front means that the positions before i are final.
        if (at != static_cast<int>(i)) {
            if (at >= 0) cards_->removeWidget(card);
            cards_->insertWidget(static_cast<int>(i), card);
        }
        builtCount_ = i + 1;
    }
    // Cards built beyond the kept prefix (the lane got shorter in front) are dropped.
    for (auto it = built_.begin(); it != built_.end();) {
        const int at = cards_->indexOf(it->second);
        if (at >= static_cast<int>(builtCount_)) {
            cards_->removeWidget(it->second);
            it->second->hide();
            it->second->deleteLater();
            it = built_.erase(it);
        } else {
            ++it;
        }
    }
    buildVisible();
}

AgentTaskCardView* AgentLaneView::cardFor(const Entry& entry) {
    auto found = built_.find(entry.card.id);
    AgentTaskCardView* card = nullptr;
    if (found == built_.end()) {
        card = new AgentTaskCardView(column_);
        connect(card, &AgentTaskCardView::selectRequested, this, &AgentLaneView::selectRequested);
        connect(card, &AgentTaskCardView::expandRequested, this, &AgentLaneView::expandRequested);
        built_.emplace(entry.card.id, card);
    } else {
        card = found->second;
    }
    if (calendar_ != nullptr) card->setDisplay(entry.card, entry.evidence, now_, *calendar_);
    // selected_ is applied here too, so a card built later by scrolling shows the selection made
    // before it existed.
    card->setSelectedCard(selected_ && *selected_ == entry.card.id);
    // A child added to a parent already on screen stays hidden in Qt until it is shown.
    card->setVisible(true);
    return card;
}

void AgentLaneView::buildVisible() {
    // Inserting cards and resizing the reserve can move the scroll bar, whose signal leads back
    // here; the flag stops a nested run from changing builtCount_ in the middle of the loop.
    if (building_) return;
    building_ = true;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // Before the first layout the viewport may have almost no height, so it counts as at least
    // four estimated cards, 472 points.
    const int viewportHeight = std::max(scroll_->viewport()->height(), estimatedCardHeight * 4);
    const int wanted = bar->value() + viewportHeight * 2;
    int builtHeight = 0;
    for (std::size_t i = 0; i < builtCount_; ++i) {
        const auto* item = cards_->itemAt(static_cast<int>(i));
        builtHeight += (item && item->widget() ? item->widget()->sizeHint().height() : estimatedCardHeight) + 10;
    }
    // With the bar at 1000 and a viewport of 600, wanted is 2200. Twelve built cards of 118 plus
    // 10 spacing give 1536, so six more are built, reaching 2304. At least buildAhead cards are
    // built whatever the height, if there are that many entries.
    while (builtCount_ < entries_.size() && (builtHeight < wanted || builtCount_ < static_cast<std::size_t>(buildAhead))) {
        AgentTaskCardView* card = cardFor(entries_[builtCount_]);
        if (cards_->indexOf(card) < 0) cards_->insertWidget(static_cast<int>(builtCount_), card);
        ++builtCount_;
        builtHeight += estimatedCardHeight + 10;
    }
    const auto unbuilt = static_cast<int>(entries_.size() - builtCount_);
    // Stands in for the cards not built, so the scroll range is near its final length: 12 of them
    // reserve 12 × 128 = 1536 points.
    reserve_->setFixedHeight(unbuilt * (estimatedCardHeight + 10));
    building_ = false;
}

void AgentLaneView::setSelected(const std::optional<WorkItemID>& selected) {
    selected_ = selected;
    for (const auto& [id, card] : built_) card->setSelectedCard(selected && *selected == id);
}

void AgentLaneView::retell(Instant now) {
    if (calendar_ == nullptr) return;
    now_ = now;
    for (const auto& [id, card] : built_) card->retell(now, *calendar_);
}

std::optional<Instant> AgentLaneView::nextAgeChange(Instant now) const {
    if (calendar_ == nullptr) return std::nullopt;
    std::optional<Instant> soonest;
    // Only built cards count, as only they show an age; with none built the result is empty.
    for (const auto& [id, card] : built_) {
        const Instant next = card->nextAgeChange(now, *calendar_);
        if (!soonest || next < *soonest) soonest = next;
    }
    return soonest;
}

std::vector<AgentTaskCardView*> AgentLaneView::builtCards() const {
    std::vector<AgentTaskCardView*> out;
    // Walks the layout because built_ has no order; the cast skips the note, the reserve, the
    // stretch and placeholders.
    for (int i = 0; i < cards_->count(); ++i) {
        if (auto* card = qobject_cast<AgentTaskCardView*>(cards_->itemAt(i)->widget())) out.push_back(card);
    }
    return out;
}

AgentTaskCardView* AgentLaneView::card(const WorkItemID& id) const {
    const auto found = built_.find(id);
    return found == built_.end() ? nullptr : found->second;
}

void AgentLaneView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoardLanePanel::paintBackground(painter, QRectF(rect()));
    BoardLanePanel::paintBorder(painter, QRectF(rect()));
}

void AgentLaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    buildVisible();
}

}  // namespace dovede::app
