#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/board/DoneClearItemFrames.hpp"
#include "core/models/board/DoneClearParticleBurst.hpp"
#include "core/models/board/DoneClearSequenceState.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Plays the clear of the Done column: the first cards leave one by one, each with a
// confetti burst over it, then the rest leave together with one burst at the top of the
// column. The store has removed the tasks already; the board draws the frozen copy this
// holds (`displayedColumns`). Every step waits on the injected scheduler. Main thread only.
class DoneClearCelebration {
public:
    static constexpr std::size_t leadingCardCount = 8;
    static constexpr int cardBurstIntensity = 18;
    static constexpr int batchBurstIntensity = 12;
    // The pause after each leading card, and after the batch of the rest.
    static constexpr double cardStepSeconds = 0.14;
    static constexpr double batchStepSeconds = 0.18;
    // How long a card takes to leave its lane.
    static constexpr double cardExitSeconds = 0.18;
    // A burst's confetti flies for `burstFlightSeconds`; the burst is dropped after
    // `burstLifetimeSeconds`.
    static constexpr double burstFlightSeconds = 0.72;
    static constexpr double burstLifetimeSeconds = 0.82;

    explicit DoneClearCelebration(Scheduler& scheduler, std::function<UUID()> makeBurstID = &UUID::random);
    DoneClearCelebration(const DoneClearCelebration&) = delete;
    DoneClearCelebration& operator=(const DoneClearCelebration&) = delete;

    // Whether a clear is celebrated at all: the user's preference, and never when the
    // desktop asks for reduced motion.
    static bool plays(bool celebrationsEnabled, bool reduceMotion) { return celebrationsEnabled && !reduceMotion; }

    // Starts over the column's cards in display order. False, and nothing happens, while a
    // clear runs or when the column has no cards.
    bool begin(const BoardColumnProjection& doneColumn);
    // Stops everything at once (the board goes away): no sequence, no bursts.
    void tearDown();

    // Card frames as the Done lane reports them; each report replaces the last.
    void setItemFrames(DoneClearItemFrames frames) { frames_ = std::move(frames); }
    // Called after every change of the state or the bursts.
    void setChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    const DoneClearSequenceState& state() const { return state_; }
    const std::optional<BoardColumnProjection>& clearingDoneColumn() const { return clearingDoneColumn_; }
    const std::vector<DoneClearParticleBurst>& bursts() const { return bursts_; }
    std::vector<BoardColumnProjection> displayedColumns(const std::vector<BoardColumnProjection>& liveColumns) const;

    // The top centre of the box around the reported frames; none without frames.
    std::optional<BoardPoint> doneColumnBurstOrigin() const;

private:
    void step(std::size_t index);
    void finish();
    void addBurst(const std::optional<WorkItemID>& itemID, std::optional<BoardPoint> fallback, int intensity);
    void changed();

    Scheduler& scheduler_;
    std::function<UUID()> makeBurstID_;
    std::function<void()> observer_;
    DoneClearSequenceState state_;
    std::optional<BoardColumnProjection> clearingDoneColumn_;
    DoneClearItemFrames frames_;
    std::vector<DoneClearParticleBurst> bursts_;
    TimerHandle stepTimer_;
    std::unordered_map<UUID, TimerHandle> burstCleanups_;
};

}  // namespace dovede
