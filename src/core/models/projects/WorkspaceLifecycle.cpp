#include "core/models/projects/WorkspaceLifecycle.hpp"

#include <algorithm>
#include <cmath>

namespace dovede {

namespace {

constexpr double secondsPerHour = 3'600;
constexpr double secondsPerDay = 86'400;
// Below this the phrase counts hours rather than days.
constexpr double hourPhraseLimit = 172'800;

}  // namespace

std::optional<std::string> WorkspaceLifecycle::restoreWindowPhrase(Instant now) const {
    const Deleted* deletedCase = deletion();
    if (!deletedCase) return std::nullopt;
    // The window's clock moves once a minute, so right after a deletion `now` may stand a little
    // before the deletion itself: no more time is left than the whole window, or the countdown
    // would promise an hour more than the deletion sheet just did.
    const double window = deletedCase->restorableUntil.secondsSince(deletedCase->at);
    double remaining = std::min(deletedCase->restorableUntil.secondsSince(now), window);
    if (!(remaining > 0)) return std::string("Deleted. The restore window has passed.");
    std::int64_t count = 0;
    std::string unit;
    if (remaining < hourPhraseLimit) {
        count = static_cast<std::int64_t>(std::ceil(remaining / secondsPerHour));
        unit = count < 2 ? "hour" : "hours";
    } else {
        count = static_cast<std::int64_t>(std::floor(remaining / secondsPerDay));
        unit = count == 1 ? "day" : "days";
    }
    return "Deleted. Restorable for " + std::to_string(count) + " more " + unit + ".";
}

std::optional<std::int64_t> WorkspaceLifecycle::daysRemaining(Instant now) const {
    const Deleted* deletedCase = deletion();
    if (!deletedCase) return std::nullopt;
    double remaining = deletedCase->restorableUntil.secondsSince(now);
    if (!(remaining > 0)) return 0;
    return static_cast<std::int64_t>(std::ceil(remaining / secondsPerDay));
}

std::string WorkspaceLifecycle::retentionPhrase() {
    return std::to_string(static_cast<std::int64_t>(retention / secondsPerHour)) + " hours";
}

}  // namespace dovede
