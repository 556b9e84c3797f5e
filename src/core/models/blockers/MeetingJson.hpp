/*
 * Gives a meeting its conversion to and from JSON.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/Meeting.hpp"

DOVEDE_JSON_CODEC(dovede::Meeting);
