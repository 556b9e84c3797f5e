#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The filter kind of a heads-up item. Answers to challenges of the viewer's own
// assumptions are filed under `assumption`; there is no third kind.
enum class HeadsUpItemKind { assumption, blocker };

template <>
struct EnumTraits<HeadsUpItemKind> {
    static constexpr std::string_view typeName = "HeadsUpItemKind";
    static constexpr std::array cases{
        EnumCase<HeadsUpItemKind>{HeadsUpItemKind::assumption, "assumption"},
        EnumCase<HeadsUpItemKind>{HeadsUpItemKind::blocker, "blocker"},
    };
};

// The label of the inbox filter for the kind.
constexpr std::string_view filterTitle(HeadsUpItemKind kind) {
    switch (kind) {
        case HeadsUpItemKind::assumption: return "Assumptions";
        case HeadsUpItemKind::blocker: return "Blockers";
    }
    return {};
}

}  // namespace dovede

template <>
struct std::hash<dovede::HeadsUpItemKind> {
    std::size_t operator()(dovede::HeadsUpItemKind value) const noexcept {
        return std::hash<std::string_view>{}(dovede::rawValue(value));
    }
};
