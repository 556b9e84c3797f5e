#pragma once

#include "core/json/Codec.hpp"
#include "core/models/Provenance.hpp"

DOVEDE_JSON_CODEC(dovede::Provenance);
