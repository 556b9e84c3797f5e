#pragma once

#include "core/json/Codec.hpp"
#include "core/models/availability/CalendarDay.hpp"

// One "yyyy-MM-dd" string; a string that names no day fails with "Not a yyyy-MM-dd day: "
// and the string.
DOVEDE_JSON_CODEC(dovede::CalendarDay);
