#pragma once

#include "core/json/Codec.hpp"
#include "core/stores/WorkspaceProjectCatalogEnvelope.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceProjectCatalogEnvelope);
