#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using AssumptionID = Identifier<struct AssumptionIDTag>;

}  // namespace dovede
