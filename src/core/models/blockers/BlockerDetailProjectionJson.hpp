/*
 * Declares the JSON codec for the blocker detail.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/BlockerDetailProjection.hpp"

DOVEDE_JSON_CODEC(dovede::BlockerDetailProjection);
