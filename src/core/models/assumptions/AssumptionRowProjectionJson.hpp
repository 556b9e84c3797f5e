/*
 * Declares the JSON codec that turns assumption rows into Json and back.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/assumptions/AssumptionRowProjection.hpp"

DOVEDE_JSON_CODEC(dovede::AssumptionRowProjection);
