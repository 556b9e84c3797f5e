/*
 * Provides the JSON codec for one local project.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/projects/WorkspaceProject.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceProject);
