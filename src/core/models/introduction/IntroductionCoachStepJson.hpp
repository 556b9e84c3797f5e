#pragma once

#include "core/json/Codec.hpp"
#include "core/models/introduction/IntroductionCoachStep.hpp"

// The coach's records: a step, its precondition and its full card.
DOVEDE_JSON_CODEC(dovede::IntroductionCoachPrecondition);
DOVEDE_JSON_CODEC(dovede::IntroductionCoachCard::Step);
DOVEDE_JSON_CODEC(dovede::IntroductionCoachCard);
DOVEDE_JSON_CODEC(dovede::IntroductionCoachStep);
