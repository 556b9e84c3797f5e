/*
 * Maps each signal tone to a pair of theme colours, one for text and glyphs and one for the
 * background behind them. Both functions are constexpr and switch over the same tones, so a new
 * tone needs a case in each.
 */
#pragma once

#include "core/models/shell/DovedeColor.hpp"
#include "core/models/board/SignalTone.hpp"

namespace dovede {

// The text and glyph colour of a tone.
constexpr ThemeColor foreground(SignalTone tone) {
    switch (tone) {
        case SignalTone::neutral: return DovedeColor::inkSoft;
        case SignalTone::positive: return DovedeColor::positive;
        case SignalTone::warning: return DovedeColor::warning;
        case SignalTone::critical: return DovedeColor::critical;
        case SignalTone::info: return DovedeColor::info;
    }
    // Reached only by a value outside the listed cases, which is then drawn like neutral.
    return DovedeColor::inkSoft;
}

// The background colour of a tone.
constexpr ThemeColor wash(SignalTone tone) {
    switch (tone) {
        case SignalTone::neutral: return DovedeColor::quiet;
        case SignalTone::positive: return DovedeColor::positiveWash;
        case SignalTone::warning: return DovedeColor::warningWash;
        case SignalTone::critical: return DovedeColor::criticalWash;
        case SignalTone::info: return DovedeColor::infoWash;
    }
    return DovedeColor::quiet;
}

}  // namespace dovede
