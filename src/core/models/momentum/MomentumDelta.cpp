/*
 * Words a score change and picks its tone; both methods test the variant for Falling, then Rising,
 * and treat what is left as Steady.
 */
#include "core/models/momentum/MomentumDelta.hpp"

namespace dovede {

SignalTone MomentumDelta::tone() const {
    if (std::holds_alternative<Falling>(value)) return SignalTone::warning;
    if (std::holds_alternative<Rising>(value)) return SignalTone::positive;
    return SignalTone::neutral;
}

std::string MomentumDelta::summary(int currentPercentage, std::string_view rangeTitle) const {
    const std::string current = std::to_string(currentPercentage);
    if (const auto* falling = std::get_if<Falling>(&value)) {
        return current + "% \u00B7 down from " + std::to_string(falling->fromPercentage) + "%";
    }
    if (const auto* rising = std::get_if<Rising>(&value)) {
        return current + "% \u00B7 up from " + std::to_string(rising->fromPercentage) + "%";
    }
    // The only branch that uses rangeTitle. Steady holds no percentage, so the figure comes from
    // the caller alone.
    return "Steady at " + current + "% all " + std::string(rangeTitle) + ".";
}

}  // namespace dovede
