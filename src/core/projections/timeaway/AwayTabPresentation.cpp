/*
 * Picks the strip's single line by early returns, so the order of the tests is the order of
 * precedence.
 */
#include "core/projections/timeaway/AwayTabPresentation.hpp"

#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede::AwayTabPresentation {

std::optional<StatusLine> statusLine(const AvailabilityLoadState& loadState, bool isSaving) {
    using Kind = AvailabilityLoadState::Kind;
    if (loadState.kind == Kind::failed) return StatusLine{loadState.sentence, true};
    // Tested after failure but before the switch, so a save under way hides the unavailable, idle
    // and loading lines.
    if (isSaving) return StatusLine{std::string(AvailabilityCopy::savingTitle), false};
    switch (loadState.kind) {
        case Kind::unavailable: return StatusLine{loadState.sentence, false};
        case Kind::idle: return StatusLine{std::string(AvailabilityCopy::notLoadedLine), false};
        case Kind::loading: return StatusLine{std::string(AvailabilityCopy::refreshingLine), false};
        // Failure has already returned above; it is listed here so that the switch names it.
        case Kind::failed:
        case Kind::loaded: break;
    }
    return std::nullopt;
}

}  // namespace dovede::AwayTabPresentation
