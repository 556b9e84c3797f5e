/*
 * Declares the JSON codec through which CardSignal is encoded and decoded.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/board/CardSignal.hpp"

DOVEDE_JSON_CODEC(dovede::CardSignal);
