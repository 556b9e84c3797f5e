#pragma once

#include "core/json/Codec.hpp"
#include "core/models/agents/tasks/AgentReopenNote.hpp"

// Reading never fails: anything but a meaningful string reads as a note without text,
// which is written back as null.
DOVEDE_JSON_CODEC(dovede::AgentReopenNote);
