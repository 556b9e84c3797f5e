/*
 * Declares the JSON conversion of a pending shared-project creation.
 */
#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sharing/PendingSharedProjectCreation.hpp"

DOVEDE_JSON_CODEC(dovede::PendingSharedProjectCreation);
