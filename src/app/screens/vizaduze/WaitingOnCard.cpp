/*
 * Builds the card listing the parties the viewer waits on, and paints each of its lines by hand.
 * The card's constructor looks up an away note per row, hands it to a new row view and, when there
 * is one, adds the same note as a line of text beneath that view. Row views keep their own copy of
 * the row and settle initials and tone once, at construction, so painting only reads them. A click
 * on a row is passed on through the card's one signal, without saying which row it was. With no
 * rows, an inset message takes the list's place.
 */
#include "app/screens/vizaduze/WaitingOnCard.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/vizaduze/VizaduzeParts.hpp"
#include "core/projections/vizaduze/VizaduzePresentation.hpp"

namespace dovede::app {

namespace {

// Both constants feed the size hints as well as the painting, so a change here moves the row
// height and the drawn avatar together.
constexpr int avatarSize = 32;
constexpr int waitingRowPadding = 9;
QFont nameFont() { return Theme::font(13.5, QFont::DemiBold); }
QFont detailFont() { return Theme::font(11.5, QFont::Medium); }

}  // namespace

// The row is moved into row_ first, and the initials and the tone are then worked out from row_,
// as the parameter is spent by then. This relies on row_ being declared before them in the class.
// A missing note counts as not away.
WaitingOnRowView::WaitingOnRowView(WaitingOnRow row, std::optional<MomentumAwayNote> awayNote, QWidget* parent)
    : QAbstractButton(parent),
      row_(std::move(row)),
      initials_(toQString(VizaduzePresentation::initials(row_.name()))),
      // A long wait on someone who is away today is no one's fault: it is not a warning.
      warning_(VizaduzePresentation::showsWaitWarning(row_, awayNote && awayNote->isCurrent)) {
    setObjectName("waitingOnRow");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Any note goes into the spoken name, even one that is not current; only the warning tone
    // depends on isCurrent.
    const auto awayLine = awayNote ? std::optional(AvailabilityCopy::noteLine(*awayNote)) : std::nullopt;
    setAccessibleName(toQString(VizaduzePresentation::waitingOnAccessibleName(row_, awayLine)));
    setText(toQString(row_.shownName()));
}

// The taller of avatar and two text lines sets the height, with padding above and below: text 30
// high gives max(32, 30) + 18 = 50.
QSize WaitingOnRowView::sizeHint() const {
    const int text = QFontMetrics(nameFont()).height() + 2 + QFontMetrics(detailFont()).height();
    return {240, std::max(avatarSize, text) + waitingRowPadding * 2};
}

// Room for the avatar, the 11 gap and 60 of text, 103 in all; longer text is elided when painted.
QSize WaitingOnRowView::minimumSizeHint() const { return {avatarSize + 11 + 60, sizeHint().height()}; }

void WaitingOnRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.fillRect(QRectF(0, 0, area.width(), 1), Theme::color(DovedeColor::ink, 0.06));
    // Starts one pixel down so that the wash does not cover the separator line.
    if (underMouse()) painter.fillRect(area.adjusted(0, 1, 0, 0), Theme::color(DovedeColor::ink, 0.025));
    if (hasFocus()) ShellChrome::paintFocusRing(painter, area.adjusted(1, 2, -1, -1), 8);

    const double centre = area.height() / 2;
    const QRectF avatar(0, centre - avatarSize / 2.0, avatarSize, avatarSize);
    const QColor foreground = warning_ ? Theme::color(DovedeColor::warning) : Theme::accent();
    const QColor background = warning_ ? Theme::color(DovedeColor::warningWash) : Theme::accentWash();
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawEllipse(avatar);
    if (row_.isUnassigned()) {
        const QPixmap symbol = Symbols::tinted("person.fill.questionmark", 14, foreground, devicePixelRatioF());
        painter.drawPixmap(QPointF(avatar.center().x() - 7, avatar.center().y() - 7), symbol);
    } else {
        painter.setFont(Theme::font(12, QFont::Bold));
        painter.setPen(foreground);
        painter.drawText(avatar, Qt::AlignCenter, initials_);
    }

    const double left = avatarSize + 11;
    const double chevron = 10;
    // What is left for text between avatar and chevron, less a gap of 8: a row 240 wide leaves 240
    // - 43 - 10 - 8 = 179.
    const double room = area.width() - left - chevron - 8;
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF detailMetrics(detailFont());
    const double textHeight = nameMetrics.height() + 2 + detailMetrics.height();
    double y = centre - textHeight / 2;
    painter.setFont(nameFont());
    painter.setPen(Theme::ink());
    // drawText takes the baseline, not the top of the line, hence the added ascent.
    painter.drawText(QPointF(left, y + nameMetrics.ascent()),
                     nameMetrics.elidedText(toQString(row_.shownName()), Qt::ElideRight, room));
    y += nameMetrics.height() + 2;
    painter.setFont(detailFont());
    painter.setPen(Theme::inkMeta());
    painter.drawText(QPointF(left, y + detailMetrics.ascent()),
                     detailMetrics.elidedText(toQString(row_.detail()), Qt::ElideRight, room));
    const QPixmap arrow = Symbols::tinted("chevron.right", 10, Theme::inkFaint(), devicePixelRatioF());
    painter.drawPixmap(QPointF(area.width() - chevron, centre - 5), arrow);
}

WaitingOnCard::WaitingOnCard(const std::vector<WaitingOnRow>& rows, bool isCompact, QWidget* parent,
                             const std::unordered_map<PersonID, MomentumAwayNote>& awayNotes)
    : ShellCard(20, parent) {
    setObjectName("waitingOnCard");
    // Only the side-by-side layout caps the width. The cap includes the shadow margins, since the
    // shadow takes its room from the widget's own width.
    if (!isCompact) {
        const QMarginsF shadow = ShellChrome::cardShadowMargins();
        setMaximumWidth(sideBySideMaximumWidth + 40 + static_cast<int>(shadow.left() + shadow.right()));
    }
    setSizePolicy(isCompact ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(VizaduzeParts::sectionHeader(VizaduzePresentation::waitingOnTitle,
                                                   VizaduzePresentation::waitingOnDetail, this));
    if (rows.empty()) {
        auto* inset = new ShellInset(this);
        inset->setObjectName("waitingOnEmpty");
        auto* line = new QHBoxLayout(inset);
        line->setSpacing(10);
        line->addWidget(VizaduzeParts::symbol("checkmark.circle", 15, Theme::color(DovedeColor::positive), inset), 0,
                        Qt::AlignVCenter);
        line->addWidget(VizaduzeParts::text(toQString(VizaduzePresentation::waitingOnEmpty), Theme::font(13),
                                            Theme::inkSoft(), 0, inset),
                        1);
        empty_ = inset;
        layout->addWidget(inset);
    } else {
        auto* list = new QVBoxLayout();
        list->setSpacing(0);
        for (const auto& row : rows) {
            const auto note = awayNote(row, awayNotes);
            auto* view = new WaitingOnRowView(row, note, this);
            // The clicked signal's checked flag is dropped, as selected takes no argument.
            connect(view, &QAbstractButton::clicked, this, &WaitingOnCard::selected);
            list->addWidget(view);
            // These pointers are for lookup only; the card owns the views as their Qt parent.
            rows_.push_back(view);
            if (note) {
                list->addWidget(
                    VizaduzeParts::awayNote(toQString(AvailabilityCopy::noteLine(*note)), note->isCurrent, this));
            }
        }
        layout->addLayout(list);
    }
    // Takes up spare height, so the rows stay at the top when the card is stretched.
    layout->addStretch(1);
}

std::optional<MomentumAwayNote> WaitingOnCard::awayNote(
    const WaitingOnRow& row, const std::unordered_map<PersonID, MomentumAwayNote>& awayNotes) {
    // Yields null when the party holds something other than a person, so such a row never reaches
    // the lookup by id.
    const auto* person = std::get_if<WaitingOnRow::Person>(&row.party);
    if (!person) return std::nullopt;
    const auto note = awayNotes.find(person->id);
    if (note == awayNotes.end()) return std::nullopt;
    return note->second;
}

}  // namespace dovede::app
