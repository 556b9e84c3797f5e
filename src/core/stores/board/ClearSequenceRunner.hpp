#pragma once

#include <functional>
#include <vector>

#include "core/models/board/BoardColumnProjection.hpp"
#include "core/stores/board/DoneClearCelebration.hpp"

namespace dovede {

// The board's clear of the Done lane: asks for the deletion once, at once, and, when the
// user celebrates clears, lets the celebration play the lane's frozen cards out on the
// scheduler. Main thread only.
class ClearSequenceRunner {
public:
    enum class Outcome {
        // A clear runs already, or there is no Done card to clear: nothing was asked.
        ignored,
        // The deletion was asked and the sequence plays.
        celebrated,
        // The deletion was asked without a sequence.
        clearedAtOnce,
    };

    ClearSequenceRunner(Scheduler& scheduler, std::function<void()> clearCompletedTasks,
                        std::function<UUID()> makeBurstID = &UUID::random);

    Outcome begin(const std::vector<BoardColumnProjection>& columns, bool celebrationsEnabled, bool reduceMotion);
    // The board goes away: the sequence stops, the bursts go and the live lane is back.
    void tearDown() { celebration_.tearDown(); }

    bool isClearing() const { return celebration_.state().isActive(); }
    DoneClearCelebration& celebration() { return celebration_; }
    const DoneClearCelebration& celebration() const { return celebration_; }

private:
    std::function<void()> clearCompletedTasks_;
    DoneClearCelebration celebration_;
};

}  // namespace dovede
