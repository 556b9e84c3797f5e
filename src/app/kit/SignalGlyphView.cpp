/*
 * Shows one signal as an icon with a short detail that widens into a pill with the label under the
 * pointer. Hover events end in setHovering, which either starts the animation or jumps to the end
 * state. Both ways move hoverAmount_, from which sizeHint derives the width and paintEvent the
 * padding and the wash. The text and its font switch at once with hovering_, while the width
 * follows hoverAmount_.
 */
#include "app/kit/SignalGlyphView.hpp"

#include <QPainter>
#include <QTextDocument>

#include <cmath>

#include "app/platform/Symbols.hpp"
#include "app/kit/ScheduledAnimation.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "app/kit/text/ShownLabelText.hpp"

namespace dovede::app {

namespace {

constexpr int glyphIconSize = 12;
constexpr int spacing = 4;
constexpr int glyphVerticalPadding = 5;
constexpr double hoverSeconds = 0.18;

}  // namespace

// label_ and detail_ are built from the signal_ member, since the parameter has been moved from by
// then; signal_ must therefore stay declared before them. Without a scheduler, or with reduced
// motion, animation_ stays null and hovering takes effect in one step.
SignalGlyphView::SignalGlyphView(CardSignal signal, Scheduler* scheduler, bool reduceMotion, QWidget* parent)
    : QWidget(parent),
      signal_(std::move(signal)),
      label_(shownLabelText(signal_.label)),
      detail_(signal_.detail ? shownLabelText(*signal_.detail) : QString()) {
    setObjectName("signalGlyph");
    setAttribute(Qt::WA_Hover);
    // The label is shown as help text; it can name people, so it stays plain text.
    PlainToolTip::set(this, label_);
    // Hovered, the glyph widens to its label as far as its row has room, and no further:
    // a long label is cut, and the card around it keeps its width.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (scheduler && !reduceMotion) {
        animation_ = std::make_unique<ScheduledAnimation>(*scheduler, hoverSeconds, [this](double progress) {
            const double target = hovering_ ? 1.0 : 0.0;
            // Eases from where the last change left off, not from an end. A glyph left at 0.6 has
            // a target of 0, so at progress 0.5 it stands at 0.3 and never jumps.
            hoverAmount_ = animationFrom_ + (target - animationFrom_) * progress;
            // The size hint depends on hoverAmount_, so the layout has to be told at every step,
            // besides the repaint.
            updateGeometry();
            update();
        });
    }
}

// Defined here, where ScheduledAnimation is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
SignalGlyphView::~SignalGlyphView() = default;

QFont SignalGlyphView::textFont() const {
    return hovering_ ? Theme::font(11.5, QFont::Medium) : Theme::font(11, QFont::DemiBold);
}

QString SignalGlyphView::shownText() const {
    return hovering_ ? label_ : detail_;
}

void SignalGlyphView::setHovering(bool hovering) {
    if (hovering_ == hovering) return;
    // The starting point and the new hovering_ are set before the start, because the animation's
    // callback reads both.
    animationFrom_ = hoverAmount_;
    hovering_ = hovering;
    if (animation_) {
        animation_->start();
    } else {
        hoverAmount_ = hovering ? 1.0 : 0.0;
        updateGeometry();
        update();
    }
}

QSize SignalGlyphView::sizeFor(bool hovering) const {
    const QFontMetrics metrics(hovering ? Theme::font(11.5, QFont::Medium) : Theme::font(11, QFont::DemiBold));
    const QString& text = hovering ? label_ : detail_;
    // An icon alone takes 12 + 2 * 5 = 22 at rest. A label 60 wide takes 12 + 2 * 10 + 4 + 60 = 96
    // when hovered.
    int width = glyphIconSize + 2 * (hovering ? 10 : 5);
    if (!text.isEmpty()) width += spacing + metrics.horizontalAdvance(text);
    const int height = std::max(glyphIconSize, metrics.height()) + 2 * glyphVerticalPadding;
    return QSize(width, height);
}

// Blends the two widths: between 22 and 96 a hoverAmount_ of 0.5 gives 59. The height is the
// taller of both states throughout, so hovering does not shift the row up or down.
QSize SignalGlyphView::sizeHint() const {
    const QSize rest = sizeFor(false);
    const QSize hovered = sizeFor(true);
    const double t = hoverAmount_;
    return QSize(static_cast<int>(std::lround(rest.width() + (hovered.width() - rest.width()) * t)),
                 std::max(rest.height(), hovered.height()));
}

// The resting size, so a tight row can hold the pill back to what it took before the hover.
QSize SignalGlyphView::minimumSizeHint() const { return sizeFor(false); }

void SignalGlyphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = height() / 2.0;
    // A capsule clips the glyph; its wash fades in with the hover.
    if (hoverAmount_ > 0) {
        QColor washColor = Theme::wash(signal_.tone);
        washColor.setAlphaF(washColor.alphaF() * static_cast<float>(hoverAmount_));
        painter.setPen(Qt::NoPen);
        painter.setBrush(washColor);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    const QColor tint = Theme::foreground(signal_.tone);
    // Runs from 5 to 10 in step with the paddings in sizeFor, so the icon glides as the pill
    // widens.
    const double padding = 5 + 5 * hoverAmount_;
    const QPixmap icon = Symbols::tinted(signal_.icon, glyphIconSize, tint, devicePixelRatioF());
    painter.drawPixmap(QPointF(padding, (height() - glyphIconSize) / 2.0), icon);
    const QString text = shownText();
    if (!text.isEmpty()) {
        painter.setFont(textFont());
        painter.setPen(tint);
        const int x = static_cast<int>(std::lround(padding)) + glyphIconSize + spacing;
        // One line only: a long label is cut, never wrapped.
        painter.drawText(QRect(x, 0, std::max(0, width() - x - static_cast<int>(padding)), height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetrics(textFont()).elidedText(text, Qt::ElideRight, std::max(0, width() - x)));
    }
}

void SignalGlyphView::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void SignalGlyphView::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

}  // namespace dovede::app
