/*
 * Declares the JSON codecs for the team-pressure document and its two nested types.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/momentum/MomentumPressureWireProjection.hpp"

DOVEDE_JSON_CODEC(dovede::MomentumPressureWirePersonRow);
DOVEDE_JSON_CODEC(dovede::MomentumPressureWireExplainerItem);
DOVEDE_JSON_CODEC(dovede::MomentumPressureWireProjection);
