/*
 * Gives each state of a progress row the text shown for it. The enum is what the projection code
 * assigns and compares, and the traits table pairs every enumerator with its word.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The status word printed on one progress row.
enum class ImportProgressStatus : std::uint8_t {
    pending,
    importing,
    checkingResult,
    imported,
    needsAttention,
    cancelled,
};

template <>
struct EnumTraits<ImportProgressStatus> {
    static constexpr std::string_view typeName = "ImportProgressStatus";
    // The array takes its length from the list, so a new enumerator needs its own entry here to
    // have a word.
    static constexpr std::array cases{
        EnumCase<ImportProgressStatus>{ImportProgressStatus::pending, "Pending"},
        EnumCase<ImportProgressStatus>{ImportProgressStatus::importing, "Importing"},
        EnumCase<ImportProgressStatus>{ImportProgressStatus::checkingResult, "Checking result"},
        EnumCase<ImportProgressStatus>{ImportProgressStatus::imported, "Imported"},
        EnumCase<ImportProgressStatus>{ImportProgressStatus::needsAttention, "Needs attention"},
        EnumCase<ImportProgressStatus>{ImportProgressStatus::cancelled, "Cancelled"},
    };
};

}  // namespace dovede
