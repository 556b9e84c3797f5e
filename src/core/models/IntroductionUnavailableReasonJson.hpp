#pragma once

#include "core/json/Codec.hpp"
#include "core/models/IntroductionUnavailableReason.hpp"

DOVEDE_JSON_CODEC(dovede::IntroductionUnavailableReason);
