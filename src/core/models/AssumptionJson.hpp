#pragma once

#include "core/json/Codec.hpp"
#include "core/models/Assumption.hpp"

DOVEDE_JSON_CODEC(dovede::Assumption);
