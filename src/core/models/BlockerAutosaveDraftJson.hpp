#pragma once

#include "core/json/Codec.hpp"
#include "core/models/BlockerAutosaveDraft.hpp"

DOVEDE_JSON_CODEC(dovede::BlockerAutosaveDraft);
