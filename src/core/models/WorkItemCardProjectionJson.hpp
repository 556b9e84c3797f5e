#pragma once

#include "core/json/Codec.hpp"
#include "core/models/WorkItemCardProjection.hpp"

DOVEDE_JSON_CODEC(dovede::WorkItemCardProjection);
