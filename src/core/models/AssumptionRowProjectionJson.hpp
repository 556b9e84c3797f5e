#pragma once

#include "core/json/Codec.hpp"
#include "core/models/AssumptionRowProjection.hpp"

DOVEDE_JSON_CODEC(dovede::AssumptionRowProjection);
