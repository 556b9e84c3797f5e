#pragma once

#include "core/json/Codec.hpp"
#include "core/models/Meeting.hpp"

DOVEDE_JSON_CODEC(dovede::Meeting);
