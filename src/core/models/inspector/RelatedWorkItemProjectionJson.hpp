/*
 * Declares the JSON codec for a related-task row.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/inspector/RelatedWorkItemProjection.hpp"

DOVEDE_JSON_CODEC(dovede::RelatedWorkItemProjection);
