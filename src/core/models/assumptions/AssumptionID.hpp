#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using AssumptionID = Identifier<struct AssumptionIDTag>;

}  // namespace dovede
