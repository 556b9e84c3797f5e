/*
 * Declares the JSON codec through which includers convert the tour's combined value.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/introduction/IntroductionWireProjection.hpp"

DOVEDE_JSON_CODEC(dovede::IntroductionWireProjection);
