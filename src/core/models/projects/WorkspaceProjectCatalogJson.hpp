/*
 * Provides the JSON codec for the project catalog.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceProjectCatalog);
