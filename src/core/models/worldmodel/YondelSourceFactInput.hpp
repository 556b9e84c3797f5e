#pragma once

#include <variant>

#include "core/models/worldmodel/YondelBlockerLifecycleInput.hpp"
#include "core/models/worldmodel/YondelConsequenceClassificationInput.hpp"
#include "core/models/worldmodel/YondelTaskReleaseInput.hpp"
#include "core/models/worldmodel/YondelTaskStateInput.hpp"

namespace dovede {

// One source-fact input document, one case per input kind.
using YondelSourceFactInput = std::variant<YondelTaskStateInput, YondelBlockerLifecycleInput, YondelTaskReleaseInput,
                                           YondelConsequenceClassificationInput>;

}  // namespace dovede
