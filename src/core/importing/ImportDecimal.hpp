#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace dovede {

// A decimal signed 64-bit integer written as an optional "+" or "-" and digits only; none
// for any other text or a value that does not fit.
std::optional<std::int64_t> importDecimal(std::string_view text);

}  // namespace dovede
