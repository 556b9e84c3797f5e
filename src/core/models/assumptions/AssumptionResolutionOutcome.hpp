#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// How an assumption was decided: it still holds (kept), it was reworked and the work
// resumes (changed), or it was dropped and the linked work stays stopped (stopped).
enum class AssumptionResolutionOutcome { kept, changed, stopped };

template <>
struct EnumTraits<AssumptionResolutionOutcome> {
    static constexpr std::string_view typeName = "AssumptionResolutionOutcome";
    static constexpr std::array cases{
        EnumCase<AssumptionResolutionOutcome>{AssumptionResolutionOutcome::kept, "kept"},
        EnumCase<AssumptionResolutionOutcome>{AssumptionResolutionOutcome::changed, "changed"},
        EnumCase<AssumptionResolutionOutcome>{AssumptionResolutionOutcome::stopped, "stopped"},
    };
};

constexpr std::string_view title(AssumptionResolutionOutcome outcome) {
    switch (outcome) {
        case AssumptionResolutionOutcome::kept: return "Kept";
        case AssumptionResolutionOutcome::changed: return "Changed";
        case AssumptionResolutionOutcome::stopped: return "Stopped";
    }
    return {};
}

}  // namespace dovede
