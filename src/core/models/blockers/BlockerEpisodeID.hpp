#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using BlockerEpisodeID = Identifier<struct BlockerEpisodeIDTag>;

}  // namespace dovede
