#pragma once

#include "core/json/Codec.hpp"
#include "core/models/HeadsUpInboxProjection.hpp"

// {"waitingOn": {"viewer", "resolvedBy", "items", "kindOptions"}} or {"viewerUnresolved": {}}.
DOVEDE_JSON_CODEC(dovede::HeadsUpInboxProjection);
