#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Whether a problem stops an import (`blocking`) or is only shown (`warning`).
enum class ImportProblemSeverity : std::uint8_t {
    blocking,
    warning,
};

template <>
struct EnumTraits<ImportProblemSeverity> {
    static constexpr std::string_view typeName = "ImportProblemSeverity";
    static constexpr std::array cases{
        EnumCase<ImportProblemSeverity>{ImportProblemSeverity::blocking, "blocking"},
        EnumCase<ImportProblemSeverity>{ImportProblemSeverity::warning, "warning"},
    };
};

}  // namespace dovede
