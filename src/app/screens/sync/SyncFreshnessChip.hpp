#pragma once

#include <optional>

#include <QWidget>

#include "core/models/sync/SyncFreshnessChipLook.hpp"
#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

// A small capsule that says how fresh the active shared project is: a tone, a symbol (a
// spinner while syncing) and the label. Idle, it shows nothing and takes no space. A
// press asks for the sync status panel. It holds no store: the pane that owns it hands it
// the sync store's freshness and the projection clock. The spinner's ring turns on the
// given scheduler while it is shown, and stands still when motion is reduced.
class SyncFreshnessChip : public QWidget {
    Q_OBJECT

public:
    // One revolution of the spinner's ring, in seconds.
    static constexpr double turnSeconds = 1.0;

    explicit SyncFreshnessChip(Scheduler& scheduler, QWidget* parent = nullptr);
    ~SyncFreshnessChip() override;

    // Shows the active project's freshness (`SharedSyncStore::syncFreshnessPhase`) as of
    // `now`, read from the clock that stamped it. "just now" is said again, on the
    // scheduler, the moment it turns into minutes, so it never outlives its minute.
    void setFreshness(SyncFreshnessPhase phase, Instant now);
    const std::optional<SyncFreshnessChipLook>& look() const { return look_; }
    void setReduceMotion(bool reduceMotion);
    // How far the ring has turned, from 0 up to (not including) 1 revolution.
    double turn() const { return turn_; }
    bool isTurning() const { return frame_.isPending(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Starts or stops the ring: it turns only while a spinner is on screen.
    void updateTurning();
    void nextFrame();

    // Shows the phase again as of `now`, and plans the next showing while it says an age.
    void present(Instant now);

    Scheduler& scheduler_;
    std::optional<SyncFreshnessPhase> phase_;
    TimerHandle ageing_;
    std::optional<SyncFreshnessChipLook> look_;
    bool reduceMotion_ = false;
    double turn_ = 0;
    // When the ring would have stood at no turn, had it turned all along.
    Instant turnStart_;
    TimerHandle frame_;
};

}  // namespace dovede::app
