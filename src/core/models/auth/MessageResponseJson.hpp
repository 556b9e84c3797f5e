/*
 * Gives MessageResponse its JSON codec for files that include this header.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/auth/MessageResponse.hpp"

DOVEDE_JSON_CODEC(dovede::MessageResponse);
