#pragma once

#include "core/json/Codec.hpp"
#include "core/models/PendingSharedProjectCreation.hpp"

DOVEDE_JSON_CODEC(dovede::PendingSharedProjectCreation);
