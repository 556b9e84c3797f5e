/*
 * Draws a one-line label with a soft shadow, fading and scaling it by a single eased amount.
 * setPresented shows the widget and sends that amount towards 1 or 0; each change comes back
 * through presenceChanged, which repaints or finally hides the widget. The widget is larger than
 * the visible label, so sizing and placing go through bodyRect, which marks where the label lies
 * inside the shadow's margins. The same colours and font can also be given to Qt's own tooltips.
 */
#include "app/kit/DovedeTooltipBubble.hpp"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

#include "app/kit/Theme.hpp"

namespace dovede::app {

namespace {
constexpr double horizontalPadding = 9;
constexpr double verticalPadding = 5;
constexpr double cornerRadius = 8;
constexpr double shadowBlur = 10;
constexpr double shadowDrop = 5;
// Room around the label for its shadow, which falls below it.
constexpr QMargins shadowRoom{int(shadowBlur), int(shadowBlur), int(shadowBlur), int(shadowBlur + shadowDrop)};
}  // namespace

DovedeTooltipBubble::DovedeTooltipBubble(double transitionSeconds, QWidget* parent)
    : QWidget(parent), presence_(transitionSeconds, [this] { presenceChanged(); }) {
    setObjectName("tooltipBubble");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFont(Theme::font(12, QFont::Medium));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(Theme::color(DovedeColor::ink, 0.14));
    shadow->setBlurRadius(shadowBlur);
    shadow->setOffset(0, shadowDrop);
    setGraphicsEffect(shadow);
    hide();
}

QColor DovedeTooltipBubble::fillColor() { return Theme::color(DovedeColor::ink, 0.92); }

QColor DovedeTooltipBubble::textColor() { return Theme::inset(); }

void DovedeTooltipBubble::styleApplicationTooltips() {
    // A tooltip window has no see-through parts: the fill is laid on the canvas it covers.
    QColor fill = fillColor();
    const QColor canvas = Theme::canvas();
    const double alpha = fill.alphaF();
    // Each channel is mixed by the fill's alpha, and the result is opaque: a fill channel of 0.1
    // over a canvas channel of 0.9 at alpha 0.92 gives 0.092 + 0.072 = 0.164. The alpha is read
    // beforehand because this assignment replaces the fill.
    fill = QColor::fromRgbF(float(fill.redF() * alpha + canvas.redF() * (1 - alpha)),
                            float(fill.greenF() * alpha + canvas.greenF() * (1 - alpha)),
                            float(fill.blueF() * alpha + canvas.blueF() * (1 - alpha)));
    QPalette palette = QToolTip::palette();
    // Both role pairs get the same colours in all three groups, so the look does not depend on
    // which pair a style reads or on whether the window is active.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::ToolTipBase, fill);
        palette.setColor(group, QPalette::ToolTipText, textColor());
        palette.setColor(group, QPalette::Window, fill);
        palette.setColor(group, QPalette::WindowText, textColor());
    }
    QToolTip::setPalette(palette);
    QToolTip::setFont(Theme::font(12, QFont::Medium));
}

void DovedeTooltipBubble::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    const QRect body = bodyRect();
    const QPoint topRight = pos() + QPoint(body.x() + body.width(), body.y());
    resize(sizeHint());
    placeBodyTopRight(topRight);
    update();
}

// Rounded up so that a fractional text width is not cut: an advance of 57.3 plus 18 of padding
// makes 75.3, hence 76.
QSize DovedeTooltipBubble::bodySize() const {
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 2 * horizontalPadding)),
                 static_cast<int>(std::ceil(metrics.height() + 2 * verticalPadding)));
}

// Adds 10 on the left, top and right and 15 below: a body of 76 by 25 asks for a widget of 96 by
// 50.
QSize DovedeTooltipBubble::sizeHint() const { return bodySize().grownBy(shadowRoom); }

QRect DovedeTooltipBubble::bodyRect() const { return QRect(QPoint(shadowRoom.left(), shadowRoom.top()), bodySize()); }

// Takes the label's offset in the widget back out of the point: for (300, 40) and a body 76 wide
// at (10, 10) the widget moves to (214, 30). It adds x and width because QRect::right() is one
// less than that sum.
void DovedeTooltipBubble::placeBodyTopRight(QPoint point) {
    const QRect body = bodyRect();
    move(point.x() - (body.x() + body.width()), point.y() - body.top());
}

void DovedeTooltipBubble::setPresented(bool presented) {
    // Set before the amount moves: without a scheduler presenceChanged runs inside moveTowards and
    // reads this flag to decide whether to hide.
    presented_ = presented;
    if (presented) {
        // The widget is shown before the amount rises, and paintEvent draws nothing at zero, so no
        // full-size label flashes up first. Raising it puts it above its siblings.
        resize(sizeHint());
        show();
        raise();
    }
    presence_.moveTowards(presented ? 1.0 : 0.0);
}

void DovedeTooltipBubble::presenceChanged() {
    // An amount of zero alone is not enough to hide: a bubble that is just coming in can also
    // stand at zero and must stay visible to be painted.
    if (presence_.value() <= 0.0 && !presented_) {
        hide();
        return;
    }
    update();
}

void DovedeTooltipBubble::paintEvent(QPaintEvent*) {
    const double amount = presence_.value();
    if (amount <= 0.0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(amount);
    const QRectF body = bodyRect();
    // At half presence the scale is 0.96 + 0.04 × 0.5 = 0.98. The two translations around it keep
    // the label's centre in place, where a bare scale would pull it towards the widget's corner.
    const double scale = insertionScale + (1.0 - insertionScale) * amount;
    painter.translate(body.center());
    painter.scale(scale, scale);
    painter.translate(-body.center());
    QPainterPath shape;
    shape.addRoundedRect(body, cornerRadius, cornerRadius);
    painter.fillPath(shape, fillColor());
    painter.setPen(textColor());
    painter.setFont(font());
    // Drawn as given, on one line: the text is never read as markup.
    painter.drawText(body, Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace dovede::app
