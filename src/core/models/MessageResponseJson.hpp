#pragma once

#include "core/json/Codec.hpp"
#include "core/models/MessageResponse.hpp"

DOVEDE_JSON_CODEC(dovede::MessageResponse);
