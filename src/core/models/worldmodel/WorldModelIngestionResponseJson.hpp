/*
 * Declares the JSON codecs for a single verdict and the whole answer.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/worldmodel/WorldModelIngestionResponse.hpp"
#include "core/models/worldmodel/WorldModelIngestionResult.hpp"

DOVEDE_JSON_CODEC(dovede::WorldModelIngestionResult);
DOVEDE_JSON_CODEC(dovede::WorldModelIngestionResponse);
