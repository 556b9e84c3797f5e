#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using WorkItemID = Identifier<struct WorkItemIDTag>;

}  // namespace dovede
