/*
 * Paints a capsule whose content comes from one look, worked out from a freshness phase and a
 * moment in time. setFreshness keeps the phase, and present turns it into the look, sets the
 * visibility and asks for a repaint when the look differs. Two timers on the same scheduler run
 * beside this: ageing_ calls present again when the age text is due to change, and frame_ moves
 * the ring on. Look, visibility and reduced motion meet in updateTurning, which starts or stops
 * the ring to match.
 */
#include "app/screens/sync/SyncFreshnessChip.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "app/platform/Symbols.hpp"
#include "app/kit/ScheduledAnimation.hpp"
#include "app/kit/ShellChrome.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/sync/SyncFreshnessChipPresentation.hpp"
#include "core/projections/text/RelativeAge.hpp"
#include "core/support/concurrency/Scheduler.hpp"

namespace dovede::app {

namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 3;
constexpr int chipSpacing = 5;
// The symbol is drawn at the size of a 9-point glyph.
constexpr int chipSymbolSize = 11;

QFont labelFont() { return Theme::font(11, QFont::Medium); }

}  // namespace

SyncFreshnessChip::SyncFreshnessChip(Scheduler& scheduler, QWidget* parent) : QWidget(parent), scheduler_(scheduler) {
    setObjectName("syncFreshnessChip");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Nothing to say until the pane hands it a freshness.
    setVisible(false);
}

// Both pending callbacks capture this, so neither may outlive the chip.
SyncFreshnessChip::~SyncFreshnessChip() {
    frame_.cancel();
    ageing_.cancel();
}

void SyncFreshnessChip::setReduceMotion(bool reduceMotion) {
    reduceMotion_ = reduceMotion;
    updateTurning();
}

void SyncFreshnessChip::updateTurning() {
    const bool turning = look_ && look_->showsSpinner && isVisible() && !reduceMotion_;
    // The pending frame is itself the record that the ring turns, so repeated calls neither start
    // a second chain of frames nor restart the running one.
    if (turning == frame_.isPending()) return;
    if (!turning) {
        frame_.cancel();
        return;
    }
    // Carries on from where the ring stopped.
    const auto offset = static_cast<std::int64_t>(turn_ * turnSeconds * 1e6);
    // A ring stopped at 0.25 of a one-second turn gets a start 250,000 microseconds in the past,
    // so its next frame continues from a quarter.
    turnStart_ = Instant{scheduler_.now().microsecondsSinceEpoch - offset};
    nextFrame();
}

// Each frame schedules the next one. The turn is read from the clock rather than added up per
// frame, so a late frame does not slow the ring: 1.3 seconds after the start it stands at 0.3.
void SyncFreshnessChip::nextFrame() {
    frame_ = scheduler_.schedule(ScheduledAnimation::frameSeconds, [this] {
        const double elapsed =
            (scheduler_.now().microsecondsSinceEpoch - turnStart_.microsecondsSinceEpoch) / 1e6;
        turn_ = std::fmod(elapsed / turnSeconds, 1.0);
        update();
        nextFrame();
    });
}

void SyncFreshnessChip::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateTurning();
}

void SyncFreshnessChip::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateTurning();
}

void SyncFreshnessChip::setFreshness(SyncFreshnessPhase phase, Instant now) {
    phase_ = std::move(phase);
    present(now);
}

// Needs a stored phase, which setFreshness provides before the first call. The old timer goes
// first, so a newer phase is not overtaken by a showing planned for the previous one.
void SyncFreshnessChip::present(Instant now) {
    ageing_.cancel();
    // "just now" turns into minutes at a moment of its own; later ages move on with the
    // pane's minute-by-minute refresh.
    const auto* upToDate = std::get_if<SyncFreshnessPhase::UpToDate>(&phase_->value);
    if (upToDate && relativeAge(upToDate->since, now) == "just now") {
        const double wait = secondsUntilRelativeAgeChanges(upToDate->since, now);
        // The next showing counts forward from the caller's moment instead of reading the
        // scheduler's clock, so the age stays on the clock that was handed in.
        ageing_ = scheduler_.schedule(wait, [this, now, wait] { present(now.addingSeconds(wait)); });
    }
    auto next = SyncFreshnessChipPresentation::look(*phase_, now);
    const bool changed = next != look_;
    // The look is stored before the visibility changes, because showing the chip runs showEvent,
    // and updateTurning there reads the look.
    look_ = std::move(next);
    setVisible(look_.has_value());
    updateTurning();
    if (!changed) return;
    setAccessibleName(look_ ? QString::fromStdString(look_->accessibleName) : QString());
    PlainToolTip::set(this, look_ ? QString::fromStdString(look_->accessibleName) : QString());
    updateGeometry();
    update();
}

QSize SyncFreshnessChip::sizeHint() const {
    if (!look_) return {0, 0};
    const QFontMetrics metrics(labelFont());
    const int text = metrics.horizontalAdvance(QString::fromStdString(look_->label));
    const int height = std::max(metrics.height(), chipSymbolSize) + 2 * verticalPadding;
    return {horizontalPadding * 2 + chipSymbolSize + chipSpacing + text, height};
}

void SyncFreshnessChip::paintEvent(QPaintEvent*) {
    if (!look_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tone = Theme::color(look_->tone);
    const QRectF bounds = QRectF(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, Theme::color(look_->tone, 0.1));
    // The kit's ring, as on every control: an outline in the chip's own faint tone was
    // not seen.
    if (hasFocus()) ShellChrome::paintFocusRing(painter, bounds, bounds.height() / 2);

    const QRectF symbolRect(horizontalPadding, (height() - chipSymbolSize) / 2.0, chipSymbolSize, chipSymbolSize);
    if (look_->showsSpinner) {
        // The indeterminate indicator: an open ring in the tone over a faint full one,
        // turning clockwise from the top.
        painter.setPen(QPen(Theme::color(look_->tone, 0.25), 1.6));
        painter.drawEllipse(symbolRect.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(tone, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. No
        // turn gives 90 degrees, the top, and a quarter turn gives 0, the right; the negative span
        // draws 100 degrees clockwise from there.
        const int start = static_cast<int>(std::lround((90 - 360 * turn_) * 16));
        painter.drawArc(symbolRect.adjusted(1, 1, -1, -1), start, -100 * 16);
    } else if (look_->symbol) {
        painter.drawPixmap(symbolRect.topLeft(), Symbols::tinted(*look_->symbol, chipSymbolSize, tone, devicePixelRatioF()));
    }

    painter.setFont(labelFont());
    painter.setPen(tone);
    // Mirrors the sum in sizeHint: the text starts at 8 + 11 + 5 = 24, and at the hinted width
    // what remains before the right padding is exactly the label's advance.
    const QRectF textRect(symbolRect.right() + chipSpacing, 0, width() - symbolRect.right() - chipSpacing - horizontalPadding,
                          height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QString::fromStdString(look_->label));
}

void SyncFreshnessChip::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the chip before release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

void SyncFreshnessChip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace dovede::app
