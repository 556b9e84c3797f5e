#pragma once

#include <cstddef>

#include "core/support/time/Instant.hpp"

namespace dovede {

// A clock reading rounded down to a whole second (toward negative infinity).
struct WholeSecond {
    Instant date;

    static WholeSecond flooring(Instant instant) { return WholeSecond{instant.truncatedToWholeSeconds()}; }

    friend bool operator==(const WholeSecond&, const WholeSecond&) = default;
};

}  // namespace dovede

template <>
struct std::hash<dovede::WholeSecond> {
    std::size_t operator()(const dovede::WholeSecond& value) const noexcept {
        return std::hash<dovede::Instant>{}(value.date);
    }
};
