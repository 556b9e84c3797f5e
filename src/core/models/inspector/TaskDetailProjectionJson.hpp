/*
 * Declares the JSON codec for the detail of a task.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/inspector/TaskDetailProjection.hpp"

DOVEDE_JSON_CODEC(dovede::TaskDetailProjection);
