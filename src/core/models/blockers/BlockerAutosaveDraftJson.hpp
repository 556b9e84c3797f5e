/*
 * Declares the JSON codec for the blocker draft.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/BlockerAutosaveDraft.hpp"

DOVEDE_JSON_CODEC(dovede::BlockerAutosaveDraft);
