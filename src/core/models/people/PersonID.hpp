#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using PersonID = Identifier<struct PersonIDTag>;

}  // namespace dovede
