/*
 * Turns a request to clear the Done lane into one deletion call, with or without a celebration in
 * front of it. The celebration's own state doubles as the guard against a second clear, so no
 * separate flag has to be kept in step.
 */
#include "core/stores/board/ClearSequenceRunner.hpp"

#include <algorithm>

namespace dovede {

ClearSequenceRunner::ClearSequenceRunner(Scheduler& scheduler, std::function<void()> clearCompletedTasks,
                                         std::function<UUID()> makeBurstID)
    : clearCompletedTasks_(std::move(clearCompletedTasks)), celebration_(scheduler, std::move(makeBurstID)) {}

ClearSequenceRunner::Outcome ClearSequenceRunner::begin(const std::vector<BoardColumnProjection>& columns,
                                                        bool celebrationsEnabled, bool reduceMotion) {
    if (isClearing()) return Outcome::ignored;
    const auto done = std::find_if(columns.begin(), columns.end(),
                                   [](const BoardColumnProjection& column) { return column.id == WorkLane::done; });
    if (done == columns.end() || done->items().empty()) return Outcome::ignored;
    if (DoneClearCelebration::plays(celebrationsEnabled, reduceMotion)) {
        // The copy is taken before the store deletes, so the lane keeps its cards to let go.
        const BoardColumnProjection frozen = *done;
        // Starting first means the frozen lane is already on display when the deletion empties the
        // live one. It cannot refuse here, since the checks above match its own.
        celebration_.begin(frozen);
        clearCompletedTasks_();
        return Outcome::celebrated;
    }
    clearCompletedTasks_();
    return Outcome::clearedAtOnce;
}

}  // namespace dovede
