#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// Why the sheet that names the user's first project was opened: the tour's last step
// (`complete`) or leaving the tour early (`skip`). The sheet's wording follows it.
enum class ProjectSheetIntent : std::uint8_t {
    complete,
    skip,
};

template <>
struct EnumTraits<ProjectSheetIntent> {
    static constexpr std::string_view typeName = "ProjectSheetIntent";
    static constexpr std::array cases{
        EnumCase<ProjectSheetIntent>{ProjectSheetIntent::complete, "complete"},
        EnumCase<ProjectSheetIntent>{ProjectSheetIntent::skip, "skip"},
    };
};

}  // namespace dovede
