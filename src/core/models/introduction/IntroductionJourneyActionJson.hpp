/*
 * Declares the journey action's JSON codec, which the coach's action codec nests.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/introduction/IntroductionJourneyAction.hpp"

DOVEDE_JSON_CODEC(dovede::IntroductionJourneyAction);
