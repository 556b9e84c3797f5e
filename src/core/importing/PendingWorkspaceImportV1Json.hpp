#pragma once

#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/json/Codec.hpp"

// snake_case keys. Reading validates the contract version, the index, both digests and the
// destination name, and refuses a receipt that breaks one of them with
// "Invalid pending workspace import contract".
DOVEDE_JSON_CODEC(dovede::PendingWorkspaceImportV1);
