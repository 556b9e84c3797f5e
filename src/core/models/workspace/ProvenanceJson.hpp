/*
 * Declares the JSON codec of Provenance for code that stores it.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/workspace/Provenance.hpp"

DOVEDE_JSON_CODEC(dovede::Provenance);
