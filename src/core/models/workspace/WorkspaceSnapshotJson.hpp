#pragma once

#include "core/json/Codec.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// Nothing in the system stores a snapshot: a project is always rebuilt by replay. The
// form lets a snapshot be written out and read back whole. The three maps added after the
// first form may be missing and then read as empty.
DOVEDE_JSON_CODEC(dovede::WorkspaceSnapshot);
