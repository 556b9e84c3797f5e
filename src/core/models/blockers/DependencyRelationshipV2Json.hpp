/*
 * Gives a dependency relationship its conversion to and from JSON.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/DependencyRelationshipV2.hpp"

DOVEDE_JSON_CODEC(dovede::DependencyRelationshipV2);
