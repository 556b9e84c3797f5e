#pragma once

#include "core/json/Codec.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelope.hpp"

// All three keys required; the envelopes in their server form.
DOVEDE_JSON_CODEC(dovede::SharedProjectEventCacheEnvelope);
