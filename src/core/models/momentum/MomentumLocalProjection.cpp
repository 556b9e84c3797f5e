/*
 * Words the rows blocking the user as a count and, where known, the longest wait.
 */
#include "core/models/momentum/MomentumLocalProjection.hpp"

namespace dovede {

std::optional<std::string> MomentumLocalProjection::blockingYouHeadline() const {
    if (tasksBlockingYou.empty()) return std::nullopt;
    std::string text = std::to_string(tasksBlockingYou.size()) + " stalled";
    std::optional<std::int64_t> oldest;
    for (const auto& row : tasksBlockingYou) {
        // Rows without a wait still count as stalled but cannot be the oldest; if no row has one,
        // the text ends after the count.
        if (row.waitingDays && (!oldest || *row.waitingDays > *oldest)) oldest = row.waitingDays;
    }
    if (oldest) text += " \u00B7 oldest " + MomentumWaitingAge::shortLabel(*oldest);
    return text;
}

}  // namespace dovede
