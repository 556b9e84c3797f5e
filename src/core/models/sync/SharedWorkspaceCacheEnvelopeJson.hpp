#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sync/SharedWorkspaceCacheEnvelope.hpp"

// "schemaVersion" and "bindings" are required; "pendingProjectCreation" is read when
// present and written only when there is one. The version is not checked here.
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceCacheEnvelope);
