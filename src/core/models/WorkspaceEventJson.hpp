#pragma once

#include "core/json/Codec.hpp"
#include "core/models/WorkspaceEvent.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceEvent);
