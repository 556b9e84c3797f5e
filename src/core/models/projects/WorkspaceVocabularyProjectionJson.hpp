/*
 * Sets up JSON encoding and decoding for the workspace vocabulary projection.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/projects/WorkspaceVocabularyProjection.hpp"

DOVEDE_JSON_CODEC(dovede::WorkspaceVocabularyProjection);
