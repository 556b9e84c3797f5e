#pragma once

#include "core/json/Codec.hpp"
#include "core/models/BlockerKindOptionProjection.hpp"

DOVEDE_JSON_CODEC(dovede::BlockerKindOptionProjection);
