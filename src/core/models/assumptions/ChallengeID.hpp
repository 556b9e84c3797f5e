#pragma once

#include "core/support/identity/Identifier.hpp"

namespace dovede {

using ChallengeID = Identifier<struct ChallengeIDTag>;

}  // namespace dovede
