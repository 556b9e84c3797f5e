/*
 * Declares the JSON codec through which WorkItemDependencyDeltaV2 is encoded and decoded.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/blockers/WorkItemDependencyDeltaV2.hpp"

DOVEDE_JSON_CODEC(dovede::WorkItemDependencyDeltaV2);
