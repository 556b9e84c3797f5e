#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"

// Snake-case keys, as every server record. Optional fields that are missing or null read
// as absent and are left out when written; nothing is defaulted, normalised or compared
// with the payload. Dates follow the decoding of the caller's document.
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceEventEnvelope);
