#pragma once

#include "core/json/Codec.hpp"
#include "core/models/SharedEditHandBack.hpp"

DOVEDE_JSON_CODEC(dovede::SharedEditHandBack);
