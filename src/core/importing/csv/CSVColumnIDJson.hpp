#pragma once

#include "core/importing/csv/CSVColumnID.hpp"
#include "core/json/Codec.hpp"

// {"normalizedHeader", "occurrenceIndex", "sourceIndex"}, all three required.
DOVEDE_JSON_CODEC(dovede::CSVColumnID);
