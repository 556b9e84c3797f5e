#pragma once

#include "core/json/Codec.hpp"
#include "core/models/PersonReferenceProjection.hpp"

DOVEDE_JSON_CODEC(dovede::PersonReferenceProjection);
