#pragma once

#include "core/json/Codec.hpp"
#include "core/models/headsup/HeadsUpKindOptionProjection.hpp"

// {"id": "assumption" | "blocker", "title": …}
DOVEDE_JSON_CODEC(dovede::HeadsUpKindOptionProjection);
