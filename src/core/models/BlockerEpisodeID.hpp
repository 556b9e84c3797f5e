#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using BlockerEpisodeID = Identifier<struct BlockerEpisodeIDTag>;

}  // namespace dovede
