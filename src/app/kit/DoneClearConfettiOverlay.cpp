/*
 * Paints bursts of small rounded pieces whose look depends only on how long ago each burst was
 * first handed over. setBursts records that moment per burst id and starts a chain of scheduled
 * frames; each tick asks for a repaint and books the next frame only while some burst is still in
 * flight. paintEvent changes no state: it turns the elapsed time, or the frozen value, into
 * position, turn and fade. All times come from the one scheduler, so start times and progress
 * share the same clock.
 */
#include "app/kit/DoneClearConfettiOverlay.hpp"

#include <QAccessibleWidget>
#include <QPainter>

#include "app/kit/ScheduledAnimation.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/board/DoneClearConfettiPiece.hpp"
#include "core/stores/board/DoneClearCelebration.hpp"
#include "core/support/concurrency/Scheduler.hpp"

namespace dovede::app {

namespace {

constexpr double pieceRadius = 1.8;

// Confetti says nothing: assistive technologies are told the overlay is invisible, so it
// never stands between them and the cards under it.
class HiddenOverlayAccessible final : public QAccessibleWidget {
public:
    explicit HiddenOverlayAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        return hidden;
    }
    int childCount() const override { return 0; }
};

// Qt offers objects of many kinds to an installed factory; returning null for the others leaves
// them to the remaining factories and Qt's own defaults.
QAccessibleInterface* hiddenOverlayFactory(const QString&, QObject* object) {
    if (auto* overlay = qobject_cast<DoneClearConfettiOverlay*>(object)) return new HiddenOverlayAccessible(overlay);
    return nullptr;
}

}  // namespace

DoneClearConfettiOverlay::DoneClearConfettiOverlay(Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), scheduler_(scheduler) {
    setObjectName("doneClearConfettiOverlay");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The static local is initialised once per process, so creating more overlays does not install
    // the factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(hiddenOverlayFactory);
        return true;
    }();
    (void)factoryInstalled;
}

void DoneClearConfettiOverlay::setBursts(std::vector<DoneClearParticleBurst> bursts) {
    bursts_ = std::move(bursts);
    // Rebuilding the map keeps the start time of bursts still listed and drops the rest. Passing
    // the same burst again therefore does not restart its flight, while an id that was left out
    // and later returns starts afresh.
    std::map<UUID, Instant> kept;
    for (const auto& burst : bursts_) {
        auto found = shownAt_.find(burst.id);
        kept[burst.id] = found == shownAt_.end() ? scheduler_.now() : found->second;
    }
    shownAt_ = std::move(kept);
    // A frame already pending reads the new list when it fires, so no second chain is started
    // beside it. With an empty list the pending tick finds nothing in flight and the chain ends.
    if (!bursts_.empty() && !frameTimer_.isPending()) {
        frameTimer_ = scheduler_.schedule(ScheduledAnimation::frameSeconds, [this] { tick(); });
    }
    update();
}

double DoneClearConfettiOverlay::progress(const UUID& burstID) const {
    auto found = shownAt_.find(burstID);
    if (found == shownAt_.end()) return 1.0;
    // Microseconds become seconds before the division by the flight time: with a flight of 0.72 s,
    // 360,000 microseconds give 0.36 s and a raw fraction of 0.5, which is then eased.
    const double elapsed = (scheduler_.now().microsecondsSinceEpoch - found->second.microsecondsSinceEpoch) / 1e6;
    return ScheduledAnimation::easeOut(elapsed / DoneClearCelebration::burstFlightSeconds);
}

void DoneClearConfettiOverlay::tick() {
    // The repaint is requested before the check, so the tick that finds the flight over still
    // draws its end state, where the pieces are fully faded.
    update();
    bool flying = false;
    for (const auto& burst : bursts_) flying = flying || progress(burst.id) < 1.0;
    if (flying) frameTimer_ = scheduler_.schedule(ScheduledAnimation::frameSeconds, [this] { tick(); });
}

void DoneClearConfettiOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto& burst : bursts_) {
        // Zero is a valid frozen progress, so only a negative value means that the clock decides.
        const double t = frozenProgress_ >= 0 ? frozenProgress_ : progress(burst.id);
        // The pieces are worked out again at each paint and nothing about them is stored; steady
        // motion relies on the same intensity and id giving the same pieces.
        for (const auto& piece : DoneClearConfettiPiece::pieces(burst.intensity, burst.id.uuidString())) {
            QColor color = Theme::color(piece.color);
            // The fade multiplies the colour's own alpha: 0.8 at t = 0.25 becomes 0.6.
            color.setAlphaF(color.alphaF() * static_cast<float>(1.0 - t));
            painter.save();
            // Moving first and turning second makes the piece spin about its own centre, since the
            // rectangle below is centred on zero. An origin x of 100 with a final offset of 40
            // stands at 120 when t is 0.5. The save and restore keep one piece's transform from
            // adding to the next.
            painter.translate(burst.origin.x + piece.finalOffsetX * t, burst.origin.y + piece.finalOffsetY * t);
            painter.rotate(piece.initialRotationDegrees + (piece.finalRotationDegrees - piece.initialRotationDegrees) * t);
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(-piece.width / 2, -piece.height / 2, piece.width, piece.height), pieceRadius,
                                    pieceRadius);
            painter.restore();
        }
    }
}

}  // namespace dovede::app
