/*
 * Declares the JSON codecs for payload values and envelopes, defined in
 * WorldModelEnvelopeJson.cpp.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/worldmodel/WorldModelEnvelope.hpp"
#include "core/models/worldmodel/WorldModelJSONValue.hpp"

DOVEDE_JSON_CODEC(dovede::WorldModelJSONValue);
DOVEDE_JSON_CODEC(dovede::WorldModelEnvelope);
