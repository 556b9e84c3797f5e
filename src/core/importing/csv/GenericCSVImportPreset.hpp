#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The two presets of the generic path: a Jira export, or any other CSV.
enum class GenericCSVImportPreset : std::uint8_t {
    jira,
    custom,
};

template <>
struct EnumTraits<GenericCSVImportPreset> {
    static constexpr std::string_view typeName = "GenericCSVImportPreset";
    static constexpr std::array cases{
        EnumCase<GenericCSVImportPreset>{GenericCSVImportPreset::jira, "jira"},
        EnumCase<GenericCSVImportPreset>{GenericCSVImportPreset::custom, "custom"},
    };
};

}  // namespace dovede
