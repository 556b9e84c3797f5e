#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"

// camelCase keys. A missing or null "boardMode" reads as personal, a missing or null
// "eventContractVersion" as the board mode's; all nine keys are always written.
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceProjectBinding);
