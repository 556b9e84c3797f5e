/*
 * Shows the open project's meetings as a scrolled column of read-only cards, or a single card in
 * their place when there is nothing to list or the section is closed. A store change arrives
 * through the bridge and leads to render(), which reads the rows and the closed flag afresh and
 * compares them with what was last drawn. On a difference it builds a complete new body, then
 * deletes the old one. Cards are filled once, in their constructor, and are replaced rather than
 * updated. The pointers to cards, empty state and closed card therefore belong to the current body
 * and go stale with the next drawing.
 */
#include "app/screens/vizaduze/MeetingsView.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/kit/EmptyStateView.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/kit/QuietScrollArea.hpp"
#include "app/kit/ShellCard.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/kit/text/WholeTextReveal.hpp"
#include "app/kit/text/WholeTextView.hpp"
#include "app/platform/StoreBridge.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"
#include "core/projections/vizaduze/MeetingsPresentation.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede::app {

namespace {

// A symbol and its text on one line, in the facts line's font and colour.
QWidget* fact(std::string_view symbol, const QString& value, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // An empty symbol adds no icon; the duration uses this and shows its text alone.
    if (!symbol.empty()) layout->addWidget(VizaduzeParts::symbol(symbol, 12, Theme::inkMeta(), widget), 0, Qt::AlignVCenter);
    layout->addWidget(VizaduzeParts::text(value, Theme::font(12.5), Theme::inkMeta(), 1, widget));
    return widget;
}

}  // namespace

// The row is copied into meeting_, so the card does not depend on the vector it was built from.
// The start label comes ready made because the zone and locale are known to the view, not to the
// card.
MeetingFactualCard::MeetingFactualCard(const MeetingFactualRow& meeting, const QString& startLabel, QWidget* parent)
    : QWidget(parent), meeting_(meeting) {
    setObjectName("meetingCard");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(14);
    auto* tile = new VizaduzeParts::Panel(Theme::wash(SignalTone::neutral), 14, this);
    tile->setFixedSize(42, 42);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(VizaduzeParts::symbol("calendar", 18, Theme::foreground(SignalTone::neutral), tile), 0,
                          Qt::AlignCenter);
    layout->addWidget(tile, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout();
    column->setSpacing(8);
    QFont titleFont = Theme::font(17, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.35);
    // The card shows the start of a long title; the whole of it is one press away, laid
    // out in pieces only when asked for.
    auto* title = VizaduzeParts::text(shownLabelText(meeting.title.view()), titleFont, Theme::ink(), 0, this);
    title->setObjectName("meetingTitle");
    column->addWidget(title);
    // The card shares the title with its row until the whole is asked for.
    wholeTitle_ = WholeTextReveal::whenElided(meeting.title, ShownText::rowLength,
                                              {QStringLiteral("Show whole title"), QStringLiteral("Hide whole title"),
                                               QStringLiteral("meetingWholeTitle"), QStringLiteral("Whole title")},
                                              this);
    // Null means this title has no reveal; the facts then follow the title directly and
    // wholeTitle() answers null.
    if (wholeTitle_ != nullptr) column->addWidget(wholeTitle_);
    auto* facts = new QHBoxLayout();
    facts->setSpacing(8);
    auto* start = fact("clock", startLabel, this);
    start->setObjectName("meetingStart");
    facts->addWidget(start);
    auto* duration = fact({}, toQString(MeetingsPresentation::durationLabel(meeting.durationMinutes)), this);
    duration->setObjectName("meetingDuration");
    facts->addWidget(duration);
    auto* linked = fact("square.stack.3d.up", toQString(meeting.linkedWorkLabel()), this);
    linked->setObjectName("meetingLinkedLabel");
    facts->addWidget(linked);
    facts->addStretch(1);
    column->addLayout(facts);
    // Without visible linked tasks there is no inset and linkedPanel() stays null, while the
    // linked-work label in the facts line is shown either way.
    if (!meeting.visibleLinkedWork.empty()) {
        auto* inset = new ShellInset(this);
        inset->setObjectName("meetingLinkedWork");
        auto* lines = new QVBoxLayout(inset);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        for (const auto& work : meeting.visibleLinkedWork) {
            lines->addWidget(VizaduzeParts::text(shownLabelText(work.title), Theme::font(13.5), Theme::inkSoft(), 1, inset));
        }
        linked_ = inset;
        column->addWidget(inset);
    }
    layout->addLayout(column, 1);
    // The spoken name joins title, start, duration and linked-work label with commas, in the order
    // they are seen. The titles of the linked tasks are not part of it.
    setAccessibleName(shownLabelText(meeting.title.view()) + QStringLiteral(", ") + startLabel + QStringLiteral(", ") +
                      toQString(MeetingsPresentation::durationLabel(meeting.durationMinutes)) + QStringLiteral(", ") +
                      toQString(meeting.linkedWorkLabel()));
}

// Null has two causes: the card has no reveal, or the reveal has not been asked for its view yet.
QWidget* MeetingFactualCard::wholeTitle() const { return wholeTitle_ ? wholeTitle_->view() : nullptr; }

// stores_ is declared before bridge_, so it is already filled when the bridge is made from its
// notifications. page_ starts without a parent and is handed to the scroll area below.
MeetingsView::MeetingsView(const MeetingsStores& stores, QWidget* parent)
    : QWidget(parent),
      stores_(stores),
      bridge_(new StoreBridge(stores_.notifications, MeetingsStores::fields(), this)),
      page_(new QWidget()) {
    setObjectName("meetingsView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 24, 0);
    page_->setObjectName("meetingsPage");
    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = QuietScrollArea::make(page_, this);
    scroll_->setObjectName("meetingsScroll");
    layout->addWidget(scroll_);
    connect(bridge_, &StoreBridge::changed, this, [this] { render(); });
    // The first drawing does not wait for a store change. render() uses scroll_ and the layout of
    // page_, so both have to exist by this point.
    render();
}

MeetingsView::~MeetingsView() = default;

void MeetingsView::render() {
    auto rows = stores_.headsUp.meetingRows();
    // Calling an empty std::function throws, so a projection source that was not given is turned
    // into nullopt first.
    const bool closed = MeetingsPresentation::isClosedByGovernedMomentum(
        stores_.governedMomentum ? stores_.governedMomentum() : std::nullopt);
    // A null body_ forces the first drawing, even when no rows and an open section equal the
    // initial shown_ and closed_. Later on, equal values keep the present widgets, and with them
    // an opened title.
    if (body_ && rows == shown_ && closed == closed_) return;
    shown_ = rows;
    closed_ = closed;
    auto* body = new QWidget(page_);
    body->setObjectName("meetingsList");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(18);
    column->addWidget(VizaduzeParts::alignedWithCards(
        VizaduzeParts::sectionHeader(MeetingsPresentation::title,
                                     closed ? MeetingsPresentation::closedDetail : MeetingsPresentation::detail, body),
        body));
    auto* card = new ShellCard(20, body);
    auto* list = new QVBoxLayout(card);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(12);
    // All three are reset before the branches below, so after each drawing exactly one of them is
    // set: the cards, the empty state or the closed card.
    cards_.clear();
    empty_ = nullptr;
    closedCard_ = nullptr;
    // Closed is tested before the rows: three meetings with the flag set still give the closed
    // card and no list.
    if (closed) {
        // The governed signal the section would need is missing: it says so instead of listing.
        card->setObjectName("meetingsClosedCard");
        closedCard_ = new EmptyStateView(toQString(MeetingsPresentation::closedTitle),
                                         toQString(MeetingsPresentation::closedDetail), "calendar", card);
        list->addWidget(closedCard_);
    } else if (rows.empty()) {
        empty_ = new EmptyStateView(toQString(MeetingsPresentation::emptyTitle),
                                    toQString(MeetingsPresentation::emptyDetail), "calendar", card);
        list->addWidget(empty_);
    } else {
        // One calendar serves the whole drawing, so every start is told in the same zone and
        // locale.
        const ZonedCalendar calendar(stores_.zone(), stores_.locale());
        for (const auto& row : rows) {
            auto* view =
                new MeetingFactualCard(row, toQString(MeetingsPresentation::startLabel(row.startsAt, calendar)), card);
            list->addWidget(view);
            cards_.push_back(view);
        }
    }
    column->addWidget(card);
    column->addStretch(1);
    // The position is read while the old body still gives the page its height; afterwards the
    // scroll bar may already have been pulled back.
    const int scrolled = scroll_->verticalScrollBar()->value();
    // This also deletes the old cards, as children of the body. On the first drawing body_ is null
    // and nothing happens.
    delete body_;
    body_ = body;
    page_->layout()->addWidget(body_);
    QuietScrollArea::refit(scroll_);
    // Set after the refit, because the bar limits the value to its current range: a position of
    // 600 with a new maximum of 400 ends at 400.
    scroll_->verticalScrollBar()->setValue(scrolled);
}

}  // namespace dovede::app
