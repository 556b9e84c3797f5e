/*
 * Turns the stored counts into a tab's badge, pairing the number with the sentence worded for it
 * by MomentumTabBadgeCopy.
 */
#include "core/projections/vizaduze/MomentumTabBadges.hpp"

#include "core/models/momentum/MomentumTabBadgeCopy.hpp"

namespace dovede {

std::optional<MomentumTabBadge> MomentumTabBadges::badge(MomentumTab tab) const {
    switch (tab) {
        case MomentumTab::tasksBlockingYou:
            // A negative count is treated like zero, so a badge carries at least 1.
            if (tasksBlockingYou <= 0) return std::nullopt;
            return MomentumTabBadge{tasksBlockingYou, MomentumTabBadgeCopy::tasksBlockingYou(tasksBlockingYou)};
        case MomentumTab::tasksYoureBlocking:
            if (tasksYoureBlocking <= 0) return std::nullopt;
            return MomentumTabBadge{tasksYoureBlocking, MomentumTabBadgeCopy::tasksYoureBlocking(tasksYoureBlocking)};
        case MomentumTab::teamPressure:
            if (teamPressure <= 0) return std::nullopt;
            // The visible-only flag goes into the wording alone; the count is the same either way.
            return MomentumTabBadge{teamPressure, MomentumTabBadgeCopy::teamPressure(teamPressure, teamPressureVisibleOnly)};
        case MomentumTab::away: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace dovede
