#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using RelianceEpisodeID = Identifier<struct RelianceEpisodeIDTag>;

}  // namespace dovede
