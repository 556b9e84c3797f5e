#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The sections of the main window's sidebar.
enum class NavigationSection : std::uint8_t {
    work,
    headsUp,
    meetings,
    momentum,
    settings,
};

template <>
struct EnumTraits<NavigationSection> {
    static constexpr std::string_view typeName = "NavigationSection";
    static constexpr std::array cases{
        EnumCase<NavigationSection>{NavigationSection::work, "work"},
        EnumCase<NavigationSection>{NavigationSection::headsUp, "headsUp"},
        EnumCase<NavigationSection>{NavigationSection::meetings, "meetings"},
        EnumCase<NavigationSection>{NavigationSection::momentum, "momentum"},
        EnumCase<NavigationSection>{NavigationSection::settings, "settings"},
    };
};

constexpr std::string_view id(NavigationSection section) { return rawValue(section); }

// The sidebar label.
std::string_view title(NavigationSection section);

// The symbol image drawn beside the label.
std::string_view symbolName(NavigationSection section);

// The sections the sidebar lists, in order: every section except meetings, which is
// reached from elsewhere.
std::vector<NavigationSection> sidebarSections();

}  // namespace dovede

template <>
struct std::hash<dovede::NavigationSection> {
    std::size_t operator()(dovede::NavigationSection value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
