#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A step in the life of a blocker episode. Its wire texts are read exactly, case included.
enum class YondelBlockerLifecycleEvent : std::uint8_t {
    open,
    update,
    close,
};

template <>
struct EnumTraits<YondelBlockerLifecycleEvent> {
    static constexpr std::string_view typeName = "YondelBlockerLifecycleEvent";
    static constexpr std::array cases{
        EnumCase<YondelBlockerLifecycleEvent>{YondelBlockerLifecycleEvent::open, "open"},
        EnumCase<YondelBlockerLifecycleEvent>{YondelBlockerLifecycleEvent::update, "update"},
        EnumCase<YondelBlockerLifecycleEvent>{YondelBlockerLifecycleEvent::close, "close"},
    };
};

}  // namespace dovede

template <>
struct std::hash<dovede::YondelBlockerLifecycleEvent> {
    std::size_t operator()(dovede::YondelBlockerLifecycleEvent value) const noexcept { return static_cast<std::size_t>(value); }
};
