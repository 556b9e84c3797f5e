/*
 * Builds the momentum texts that depend on a value; both badge sentences share one helper, so
 * their counting and withheld wording stay alike.
 */
#include "core/models/worldmodel/governed/MomentumGovernedCopy.hpp"

namespace dovede::MomentumGovernedCopy {

namespace {
std::string countedTasks(std::int64_t count, std::string_view rest, bool complete) {
    // Only 1 takes the singular, so 0 gives "0 tasks".
    std::string text = std::to_string(count) + (count == 1 ? " task" : " tasks");
    text += rest;
    if (!complete) text += incompleteBadgeSuffix;
    return text;
}
}  // namespace

std::string impactBandLabel(MomentumImpactBand band) { return std::string(title(band)) + " impact"; }

std::string waitingLabel(std::int64_t days) {
    // Negative counts land here too, so -2 reads "Waiting since today" and not "Waiting -2 days".
    if (days < 1) return "Waiting since today";
    if (days == 1) return "Waiting 1 day";
    return "Waiting " + std::to_string(days) + " days";
}

std::string governedTasksBlockingYouBadge(std::int64_t count, bool complete) {
    return countedTasks(count, " blocking you \u2014 workspace signals.", complete);
}

std::string governedTasksYoureBlockingBadge(std::int64_t count, bool complete) {
    return countedTasks(count, " waiting on you \u2014 workspace signals.", complete);
}

}  // namespace dovede::MomentumGovernedCopy
