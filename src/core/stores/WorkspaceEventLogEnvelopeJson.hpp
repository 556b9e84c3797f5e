#pragma once

#include "core/json/Codec.hpp"
#include "core/stores/WorkspaceEventLogEnvelope.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceEventLogEnvelope);
