/*
 * Declares the codec that gives an assumption its JSON form.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/assumptions/Assumption.hpp"

DOVEDE_JSON_CODEC(dovede::Assumption);
