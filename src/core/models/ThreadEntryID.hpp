#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using ThreadEntryID = Identifier<struct ThreadEntryIDTag>;

}  // namespace dovede
