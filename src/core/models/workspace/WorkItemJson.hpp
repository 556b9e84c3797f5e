/*
 * Declares the codec that turns tasks into JSON and back.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/workspace/WorkItem.hpp"

DOVEDE_JSON_CODEC(dovede::WorkItem);
