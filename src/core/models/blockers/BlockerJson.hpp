#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/Blocker.hpp"

// Tolerant of records written by earlier versions: only "kind" and "reason" are required.
DOVEDE_JSON_CODEC(dovede::Blocker);
