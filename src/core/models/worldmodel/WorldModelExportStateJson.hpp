/*
 * Declares the JSON codec for the export state.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/worldmodel/WorldModelExportState.hpp"

DOVEDE_JSON_CODEC(dovede::WorldModelExportState);
