/*
 * Declares the JSON codec of ViewerProjection for code that sends it.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/workspace/ViewerProjection.hpp"

DOVEDE_JSON_CODEC(dovede::ViewerProjection);
