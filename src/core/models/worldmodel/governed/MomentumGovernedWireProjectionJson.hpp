/*
 * Declares the JSON codecs of the projection and the wire types nested in it; the types are
 * written with their namespace because these lines stand at global scope.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireProjection.hpp"

DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireNotice);
DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireBadge);
DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireBadges);
DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireTaskRow);
DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireTaskList);
DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireTaskSection);
DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireGatedSurface);
DOVEDE_JSON_CODEC(dovede::MomentumGovernedWireProjection);
