/*
 * Maps a raw code to a pressure band, and a band to its two titles and its tone. Missing and
 * unrecognised codes end up as unknown, which has wording and a neutral tone of its own, so
 * callers need no separate error path.
 */
#include "core/models/momentum/MomentumPressureBand.hpp"

namespace dovede::MomentumPressureBands {

MomentumPressureBand band(const std::optional<std::string>& code) {
    if (!code) return MomentumPressureBand::unknown;
    for (const auto& entry : EnumTraits<MomentumPressureBand>::cases) {
        // Compares the whole text, case included: "high" matches, while "High" falls through to
        // unknown.
        if (entry.raw == *code) return entry.value;
    }
    return MomentumPressureBand::unknown;
}

std::string_view title(MomentumPressureBand band) {
    switch (band) {
    case MomentumPressureBand::low: return "Low pressure";
    case MomentumPressureBand::medium: return "Attention needed";
    case MomentumPressureBand::high: return "High pressure";
    case MomentumPressureBand::unknown: return "Pressure pending";
    }
    // Only a value outside the enumerators gets here; it is worded like unknown, as in the two
    // functions below.
    return "Pressure pending";
}

// The short form of title(): medium is "Medium" here but "Attention needed" there.
std::string_view groupTitle(MomentumPressureBand band) {
    switch (band) {
    case MomentumPressureBand::low: return "Low";
    case MomentumPressureBand::medium: return "Medium";
    case MomentumPressureBand::high: return "High";
    case MomentumPressureBand::unknown: return "Pending";
    }
    return "Pending";
}

SignalTone tone(MomentumPressureBand band) {
    switch (band) {
    case MomentumPressureBand::low: return SignalTone::positive;
    case MomentumPressureBand::medium: return SignalTone::warning;
    case MomentumPressureBand::high: return SignalTone::critical;
    case MomentumPressureBand::unknown: return SignalTone::neutral;
    }
    return SignalTone::neutral;
}

}  // namespace dovede::MomentumPressureBands
