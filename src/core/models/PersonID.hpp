#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using PersonID = Identifier<struct PersonIDTag>;

}  // namespace dovede
