/*
 * Declares the JSON codec through which includers convert the journey card.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/introduction/IntroductionJourneyPresentation.hpp"

DOVEDE_JSON_CODEC(dovede::IntroductionJourneyPresentation);
