#pragma once

#include "core/json/Codec.hpp"
#include "core/models/HeadsUpKindOptionProjection.hpp"

// {"id": "assumption" | "blocker", "title": …}
DOVEDE_JSON_CODEC(dovede::HeadsUpKindOptionProjection);
