/*
 * Declares the JSON codec through which includers convert the journey stage.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/introduction/IntroductionJourneyStage.hpp"

DOVEDE_JSON_CODEC(dovede::IntroductionJourneyStage);
