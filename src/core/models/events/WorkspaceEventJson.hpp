/*
 * Declares the JSON codec of workspace events, defined in WorkspaceEventJson.cpp.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/events/WorkspaceEvent.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceEvent);
