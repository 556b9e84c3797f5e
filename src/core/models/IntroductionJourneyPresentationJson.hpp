#pragma once

#include "core/json/Codec.hpp"
#include "core/models/IntroductionJourneyPresentation.hpp"

DOVEDE_JSON_CODEC(dovede::IntroductionJourneyPresentation);
