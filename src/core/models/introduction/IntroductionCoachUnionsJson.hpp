#pragma once

#include "core/json/Codec.hpp"
#include "core/models/introduction/IntroductionCoachAction.hpp"
#include "core/models/introduction/IntroductionCoachSectionMatch.hpp"
#include "core/models/introduction/IntroductionCoachTarget.hpp"

// The coach's tagged unions: one key, the case name, holding {} or {"_0": payload}.
DOVEDE_JSON_CODEC(dovede::IntroductionCoachSectionMatch);
DOVEDE_JSON_CODEC(dovede::IntroductionCoachTarget);
DOVEDE_JSON_CODEC(dovede::IntroductionCoachAction);
