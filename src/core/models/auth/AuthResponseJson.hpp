/*
 * Gives AuthResponse its JSON codec for files that include this header.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/auth/AuthResponse.hpp"

DOVEDE_JSON_CODEC(dovede::AuthResponse);
