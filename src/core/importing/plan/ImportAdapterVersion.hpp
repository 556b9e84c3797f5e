/*
 * Ties each adapter version to the text that stands for it, through the EnumTraits specialization
 * that the raw-value support reads.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The adapter and rules that produced an import's tasks.
enum class ImportAdapterVersion : std::uint8_t {
    todoistV1,
    jiraV1,
    customV1,
};

// The texts are matched to enumerators explicitly, not by position: jiraV1 is
// "generic_csv.jira.v1", sharing its prefix with customV1 but not its rules name.
template <>
struct EnumTraits<ImportAdapterVersion> {
    static constexpr std::string_view typeName = "ImportAdapterVersion";
    static constexpr std::array cases{
        EnumCase<ImportAdapterVersion>{ImportAdapterVersion::todoistV1, "todoist_csv.v1"},
        EnumCase<ImportAdapterVersion>{ImportAdapterVersion::jiraV1, "generic_csv.jira.v1"},
        EnumCase<ImportAdapterVersion>{ImportAdapterVersion::customV1, "generic_csv.custom.v1"},
    };
};

}  // namespace dovede
