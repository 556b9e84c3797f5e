/*
 * Names the file kinds and the text each is written as, which differs from the enumerator's
 * spelling.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// What kind of file an import read.
enum class ImportSourceKind : std::uint8_t {
    todoistCSV,
    // Jira files count as this kind too; the adapter version tells them apart.
    genericCSV,
};

template <>
struct EnumTraits<ImportSourceKind> {
    static constexpr std::string_view typeName = "ImportSourceKind";
    static constexpr std::array cases{
        EnumCase<ImportSourceKind>{ImportSourceKind::todoistCSV, "todoist_csv"},
        EnumCase<ImportSourceKind>{ImportSourceKind::genericCSV, "generic_csv"},
    };
};

}  // namespace dovede
