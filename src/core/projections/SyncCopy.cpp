/*
 * Words the short texts shown about syncing: how long ago something happened, the freshness chip,
 * and the labels naming the device. The chip takes its age text from relativeAge, and the caller
 * passes in the current time.
 */
#include "core/projections/SyncCopy.hpp"

#include <cmath>
#include <cstdint>

#include "core/support/Overloaded.hpp"

namespace dovede::SyncCopy {

std::string relativeAge(Instant moment, Instant now) {
    const double elapsed = now.secondsSince(moment);
    // The test is negated because a comparison with NaN is false, so NaN ends here instead of
    // reaching the integer cast.
    if (!(elapsed >= 60)) return "just now";  // also a moment in the future, or no number
    // Each unit is cut off, not rounded: 3599 seconds give 59 minutes, 119 minutes give "1h ago",
    // and 1440 minutes give "1d ago".
    const auto minutes = static_cast<std::int64_t>(std::trunc(elapsed / 60));
    if (minutes < 60) return std::to_string(minutes) + "m ago";
    if (minutes < 1440) return std::to_string(minutes / 60) + "h ago";
    return std::to_string(minutes / 1440) + "d ago";
}

std::optional<std::string> freshnessChip(const SyncFreshnessPhase& phase, Instant now) {
    // Each phase has its own handler and there is no catch-all, so a phase added to the variant
    // must be given one here. An idle phase shows no chip.
    return std::visit(Overloaded{
                          [&](const SyncFreshnessPhase::UpToDate& upToDate) -> std::optional<std::string> {
                              return "Updated " + relativeAge(upToDate.since, now);
                          },
                          [](const SyncFreshnessPhase::Syncing&) -> std::optional<std::string> {
                              return std::string(syncingLabel);
                          },
                          [](const SyncFreshnessPhase::OfflineRetrying&) -> std::optional<std::string> {
                              return std::string(offlineRetryingLabel);
                          },
                          [](const SyncFreshnessPhase::Idle&) -> std::optional<std::string> { return std::nullopt; },
                      },
                      phase.value);
}

std::string deviceLocalLabel(std::string_view deviceNoun) { return "On this " + std::string(deviceNoun); }

std::string personalBindingLabel(std::string_view deviceNoun) {
    return "Personal \u00b7 this " + std::string(deviceNoun);
}

}  // namespace dovede::SyncCopy
