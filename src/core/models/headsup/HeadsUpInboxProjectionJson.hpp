#pragma once

#include "core/json/Codec.hpp"
#include "core/models/headsup/HeadsUpInboxProjection.hpp"

// {"waitingOn": {"viewer", "resolvedBy", "items", "kindOptions"}} or {"viewerUnresolved": {}}.
DOVEDE_JSON_CODEC(dovede::HeadsUpInboxProjection);
