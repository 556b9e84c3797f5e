/*
 * Declares the JSON codec that encodes and decodes a card projection.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/board/WorkItemCardProjection.hpp"

DOVEDE_JSON_CODEC(dovede::WorkItemCardProjection);
