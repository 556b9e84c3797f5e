/*
 * Gives a blocker kind option its conversion to and from JSON.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/BlockerKindOptionProjection.hpp"

DOVEDE_JSON_CODEC(dovede::BlockerKindOptionProjection);
