/*
 * Declares the JSON codec of PersonReferenceProjection, defined in the matching source file.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"

DOVEDE_JSON_CODEC(dovede::PersonReferenceProjection);
