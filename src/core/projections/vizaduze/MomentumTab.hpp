/*
 * Defines the screen's tabs together with their raw names, their labels and a hash, so that a tab
 * can be shown, named in text and used as a key in unordered containers.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The Vizaduze screen's tabs, in the order of its tab bar.
enum class MomentumTab : std::uint8_t { tasksBlockingYou, tasksYoureBlocking, teamPressure, away };

template <>
struct EnumTraits<MomentumTab> {
    static constexpr std::string_view typeName = "MomentumTab";
    // These raw names also feed the hash below and are separate from the labels in title, so
    // rewording a label leaves them unchanged.
    static constexpr std::array cases{
        EnumCase<MomentumTab>{MomentumTab::tasksBlockingYou, "tasksBlockingYou"},
        EnumCase<MomentumTab>{MomentumTab::tasksYoureBlocking, "tasksYoureBlocking"},
        EnumCase<MomentumTab>{MomentumTab::teamPressure, "teamPressure"},
        EnumCase<MomentumTab>{MomentumTab::away, "away"},
    };
};

// The tab bar's label of a tab.
constexpr std::string_view title(MomentumTab tab) {
    switch (tab) {
        case MomentumTab::tasksBlockingYou: return "Tasks blocking you";
        case MomentumTab::tasksYoureBlocking: return "Tasks you're blocking";
        case MomentumTab::teamPressure: return "Team pressure";
        case MomentumTab::away: return "Your availability";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

}  // namespace dovede

// Stands outside the dovede namespace because a std template cannot be specialised from within it.
template <>
struct std::hash<dovede::MomentumTab> {
    std::size_t operator()(dovede::MomentumTab value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
