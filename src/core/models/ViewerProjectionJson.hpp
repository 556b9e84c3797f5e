#pragma once

#include "core/json/Codec.hpp"
#include "core/models/ViewerProjection.hpp"

DOVEDE_JSON_CODEC(dovede::ViewerProjection);
