/*
 * Declares the JSON codec through which BoardColumnProjection is encoded and decoded.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/board/BoardColumnProjection.hpp"

DOVEDE_JSON_CODEC(dovede::BoardColumnProjection);
