/*
 * Declares the JSON conversion of a hand-back.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"

DOVEDE_JSON_CODEC(dovede::SharedEditHandBack);
