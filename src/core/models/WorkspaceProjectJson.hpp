#pragma once

#include "core/json/Codec.hpp"
#include "core/models/WorkspaceProject.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceProject);
