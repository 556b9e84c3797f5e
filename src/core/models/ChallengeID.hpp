#pragma once

#include "core/support/Identifier.hpp"

namespace dovede {

using ChallengeID = Identifier<struct ChallengeIDTag>;

}  // namespace dovede
