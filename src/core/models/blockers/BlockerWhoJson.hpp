#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/BlockerWho.hpp"

// {"person": {"id": …, "displayName": …}} or {"text": {"_0": …}}.
DOVEDE_JSON_CODEC(dovede::BlockerWho);
