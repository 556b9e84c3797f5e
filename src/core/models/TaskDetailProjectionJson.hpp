#pragma once

#include "core/json/Codec.hpp"
#include "core/models/TaskDetailProjection.hpp"

DOVEDE_JSON_CODEC(dovede::TaskDetailProjection);
