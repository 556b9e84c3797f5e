#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AgentOutputLocator.hpp"

DOVEDE_JSON_CODEC(dovede::AgentOutputLocator);
