#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using ThreadEntryID = Identifier<struct ThreadEntryIDTag>;

}  // namespace dovede
