#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using WorkItemID = Identifier<struct WorkItemIDTag>;

}  // namespace dovede
