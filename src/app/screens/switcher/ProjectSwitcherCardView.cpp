/*
 * Shows one project as a card: its name on up to two lines, a detail line and a mode label with an
 * optional symbol. setCard() takes the data and has layOutTexts() wrap and shorten the texts once;
 * paintEvent() then only draws the stored results, from the bottom up. The hover amount is eased
 * and blended in look(), while the active and selected states are read from the card at each call
 * and so change at once.
 */
#include "app/screens/switcher/ProjectSwitcherCardView.hpp"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "app/kit/Theme.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "app/kit/text/ShownLabelText.hpp"
#include "app/platform/Symbols.hpp"
#include "app/screens/switcher/SwitcherTileLook.hpp"
#include "core/projections/projects/ProjectSwitcherPresentation.hpp"

namespace dovede::app {

namespace {

namespace P = ProjectSwitcherPresentation;

using namespace SwitcherTileLook;

constexpr int margin = 14;
constexpr int symbolSize = 12;

// The symbol in one colour, made once per symbol, colour and pixel ratio: a row of many
// cards repeats three symbols.
QPixmap symbolPixmap(const std::string& symbol, const QColor& color, qreal ratio) {
    // The cache lives as long as the program and drops nothing. The ratio is part of the key
    // because the same symbol needs other pixels on a screen of another density, and the colour
    // because a card may be accented or not.
    static QHash<QString, QPixmap> made;
    const QString key = QString::fromStdString(symbol) + color.name(QColor::HexArgb) + QString::number(ratio);
    auto found = made.find(key);
    if (found == made.end()) found = made.insert(key, Symbols::tinted(symbol, symbolSize, color, ratio));
    return *found;
}

QFont nameFont() { return Theme::font(16, QFont::DemiBold); }
QFont detailFont() { return Theme::font(12.5); }
QFont modeFont() { return Theme::font(11.5, QFont::DemiBold); }

// At most `maxLines` lines of `text` in `width`, the last one elided; `elided` tells
// whether some of the text is not drawn.
QStringList wrapped(const QString& text, const QFont& font, int width, int maxLines, bool& elided) {
    QStringList lines;
    elided = false;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A line has no text range of its own until its width is set, so this comes before
        // textLength() is read.
        line.setLineWidth(width);
        // The last allowed line takes all the text that is left, not just what the layout would
        // put there, so that the elision shows there is more. With two lines allowed, the first
        // breaks at a word where it can and the second is cut with an ellipsis if the rest is too
        // wide.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            const QString last = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            elided = last != rest;
            lines << last;
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

ProjectSwitcherCardView::ProjectSwitcherCardView(Scheduler* scheduler, QWidget* parent)
    : QAbstractButton(parent), hover_(hoverSeconds, [this] {
          update();
          // The shadow in look() is not drawn by paintEvent(), and it lies outside this widget's
          // rectangle, so the parent repaints the card's place and 24 pixels around it.
          if (parentWidget()) parentWidget()->update(geometry().adjusted(-24, -24, 24, 24));
      }) {
    hover_.setScheduler(scheduler);
    // The card takes no keyboard focus; the keyboard's place is shown by setKeyboardRing()
    // instead.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

void ProjectSwitcherCardView::setCard(const ProjectSwitcherCard& card) {
    // nameLines_ is empty until the first layout, so a first card is taken in even if it equals
    // the default one that card_ starts with.
    if (card == card_ && !nameLines_.isEmpty()) return;
    // The id counts as well as the name, because the object name is built from it.
    const bool renamed = card.name != card_.name || card.id != card_.id || nameLines_.isEmpty();
    card_ = card;
    if (renamed) {
        setObjectName(QStringLiteral("projectSwitcherCard_%1").arg(QString::fromStdString(card_.id.rawValue)));
        setAccessibleName(shownLabelText(card_.name));
    }
    layOutTexts();
    update();
    // The shadow may change with the active or selected state, so the area around the card is
    // repainted too.
    if (parentWidget()) parentWidget()->update(geometry().adjusted(-24, -24, 24, 24));
}

void ProjectSwitcherCardView::layOutTexts() {
    // The card's width is fixed, so its texts are laid out when they change, never on a
    // paint: the name at most two lines of its start, the others one line.
    const int textWidth = static_cast<int>(P::cardWidth) - 2 * margin;
    // The earlier state is kept so that a tool tip left from a longer name is cleared, while a
    // card whose names have always fitted never touches its tool tip.
    const bool wasElided = nameElided_;
    nameLines_ = wrapped(shownLabelText(card_.name), nameFont(), textWidth, 2, nameElided_);
    // wrapped() sees only the shown text, so a name that was already shortened before it got there
    // has to be counted separately.
    nameElided_ = nameElided_ || ShownText::isElided(card_.name);
    if (nameElided_ || wasElided) PlainToolTip::set(this, nameElided_ ? shownLabelText(card_.name) : QString());
    detail_ = QFontMetrics(detailFont()).elidedText(shownLabelText(card_.detail), Qt::ElideRight, textWidth);
    // The symbol and its gap take 12 + 5 = 17 pixels from the label's line, the same step that
    // paintEvent() moves the text by.
    const int modeWidth = textWidth - (card_.modeLabel.symbol.empty() ? 0 : symbolSize + 5);
    mode_ = QFontMetrics(modeFont()).elidedText(shownLabelText(card_.modeLabel.text), Qt::ElideRight, modeWidth);
}

// Both looks are taken for the card's present state, so only the hover part is blended, the line
// width included.
ProjectSwitcherCardLook ProjectSwitcherCardView::look() const {
    const auto rest = P::cardLook(card_.isActive, card_.isSelected, false);
    const auto hovered = P::cardLook(card_.isActive, card_.isSelected, true);
    const double amount = hover_.value();
    return {mix(rest.fill, hovered.fill, amount),
            mix(rest.stroke, hovered.stroke, amount),
            mix(rest.lineWidth, hovered.lineWidth, amount),
            mix(rest.shadowOpacity, hovered.shadowOpacity, amount),
            mix(rest.shadowRadius, hovered.shadowRadius, amount),
            mix(rest.shadowOffsetY, hovered.shadowOffsetY, amount)};
}

QSize ProjectSwitcherCardView::sizeHint() const {
    return {static_cast<int>(P::cardWidth), static_cast<int>(P::cardHeight)};
}

void ProjectSwitcherCardView::setKeyboardRing(bool ringed) {
    if (ringed == ringed_) return;
    ringed_ = ringed;
    update();
}

// The flag flips at once and the eased amount follows, its callback asking for the repaints in
// between.
void ProjectSwitcherCardView::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    hover_.moveTowards(1);
    QAbstractButton::enterEvent(event);
}

void ProjectSwitcherCardView::leaveEvent(QEvent* event) {
    hovered_ = false;
    hover_.moveTowards(0);
    QAbstractButton::leaveEvent(event);
}

void ProjectSwitcherCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto current = look();
    // The path is inset by half the line width, since a pen draws on both sides of it: a width of
    // 2 insets by 1, and the stroke covers the outermost 2 pixels without being cut off.
    const QRectF box = QRectF(rect()).adjusted(current.lineWidth / 2, current.lineWidth / 2, -current.lineWidth / 2,
                                               -current.lineWidth / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, Theme::color(current.fill));
    painter.setPen(QPen(Theme::color(current.stroke), current.lineWidth));
    painter.drawPath(path);
    if (ringed_) SwitcherTileLook::paintKeyboardRing(painter, QRectF(rect()), radius);

    // The size is fixed to sizeHint(), so this is the same width the texts were shortened to in
    // layOutTexts().
    const int textWidth = width() - 2 * margin;
    int bottom = height() - margin;

    // From the bottom up: the mode label, the detail, the name.
    const QFontMetrics modeMetrics(modeFont());
    const QColor modeColor = card_.modeLabel.accented ? Theme::accent() : Theme::inkMeta();
    const QPixmap symbol = symbolPixmap(card_.modeLabel.symbol, modeColor, devicePixelRatioF());
    int modeTop = bottom - modeMetrics.height();
    // Without a pixmap the label starts at the margin, leaving no gap where the symbol would be.
    int textLeft = margin;
    if (!symbol.isNull()) {
        painter.drawPixmap(QPointF(margin, modeTop + (modeMetrics.height() - symbolSize) / 2.0), symbol);
        textLeft += symbolSize + 5;
    }
    painter.setFont(modeFont());
    painter.setPen(modeColor);
    painter.drawText(QRect(textLeft, modeTop, width() - margin - textLeft, modeMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, mode_);
    bottom = modeTop - spacing;

    const QFontMetrics detailMetrics(detailFont());
    painter.setFont(detailFont());
    painter.setPen(Theme::inkMeta());
    const int detailTop = bottom - detailMetrics.height();
    painter.drawText(QRect(margin, detailTop, textWidth, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     detail_);
    bottom = detailTop - spacing;

    const QFontMetrics nameMetrics(nameFont());
    painter.setFont(nameFont());
    painter.setPen(Theme::ink());
    // The start is counted back from the detail line, so the name's last line keeps its place: a
    // second line pushes the first one up and leaves everything below where it was.
    int lineTop = bottom - static_cast<int>(nameLines_.size()) * nameMetrics.height();
    for (const QString& line : nameLines_) {
        painter.drawText(QRect(margin, lineTop, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        lineTop += nameMetrics.height();
    }
}

}  // namespace dovede::app
