#pragma once

#include "core/json/Codec.hpp"
#include "core/models/WorkspaceProjectCatalog.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceProjectCatalog);
