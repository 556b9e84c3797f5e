/*
 * Declares the JSON codecs of the projection and of the row, cell and badge types it contains.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/momentum/MomentumWireProjection.hpp"

DOVEDE_JSON_CODEC(dovede::MomentumWireDayCell);
DOVEDE_JSON_CODEC(dovede::MomentumWireFlowRow);
DOVEDE_JSON_CODEC(dovede::MomentumWireWaitingOnRow);
DOVEDE_JSON_CODEC(dovede::MomentumWireBadges);
DOVEDE_JSON_CODEC(dovede::MomentumWireProjection);
