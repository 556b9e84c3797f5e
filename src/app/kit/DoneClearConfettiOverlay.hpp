#pragma once

#include <QWidget>

#include <map>
#include <vector>

#include "core/models/board/DoneClearParticleBurst.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// Draws the done-clear celebration's bursts over the board: each burst's pieces fly out
// from its origin, turn and fade in an ease-out of 0.72 s from when it is first shown.
// Frames are stepped through the scheduler. It takes no input and is only decoration.
class DoneClearConfettiOverlay : public QWidget {
    Q_OBJECT

public:
    explicit DoneClearConfettiOverlay(Scheduler& scheduler, QWidget* parent = nullptr);

    // The bursts to draw; a burst seen for the first time starts its flight now.
    void setBursts(std::vector<DoneClearParticleBurst> bursts);
    const std::vector<DoneClearParticleBurst>& bursts() const { return bursts_; }
    // The eased flight progress of a burst (0 to 1); 1 for an unknown burst.
    double progress(const UUID& burstID) const;
    // Draws every burst at this eased progress, whatever time it is (for still pictures).
    void freezeAt(double progress) { frozenProgress_ = progress; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    Scheduler& scheduler_;
    std::vector<DoneClearParticleBurst> bursts_;
    std::map<UUID, Instant> shownAt_;
    TimerHandle frameTimer_;
    double frozenProgress_ = -1;
};

}  // namespace dovede::app
