#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using RelianceEpisodeID = Identifier<struct RelianceEpisodeIDTag>;

}  // namespace dovede
