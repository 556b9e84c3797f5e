/*
 * Declares the JSON codec through which includers convert the unavailable reason.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/introduction/IntroductionUnavailableReason.hpp"

DOVEDE_JSON_CODEC(dovede::IntroductionUnavailableReason);
