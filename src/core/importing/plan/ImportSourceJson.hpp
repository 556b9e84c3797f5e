#pragma once

#include "core/importing/plan/ImportSource.hpp"
#include "core/json/Codec.hpp"

// {"kind", "adapter_version", "source_fingerprint"}. Reading refuses a kind and adapter
// version that do not belong together and a fingerprint that is not lower-case SHA-256
// text, with "Invalid import source adapter or fingerprint".
DOVEDE_JSON_CODEC(dovede::ImportSource);
