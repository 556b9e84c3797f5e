/*
 * Declares the JSON codec through which the catalog envelope is stored.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/storage/projects/WorkspaceProjectCatalogEnvelope.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceProjectCatalogEnvelope);
