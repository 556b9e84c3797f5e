#pragma once

#include "core/json/Codec.hpp"
#include "core/models/SharedProjectSyncProjection.hpp"
#include "core/models/SharedWorkspaceMemberProjection.hpp"
#include "core/models/SharedWorkspaceRosterProjection.hpp"
#include "core/models/SyncCadenceProjection.hpp"
#include "core/models/SyncFreshnessProjection.hpp"
#include "core/models/SyncSessionProjection.hpp"
#include "core/models/UnboundSharedProjectProjection.hpp"

// camelCase keys (the field names); absent optional fields are left out. Freshness is one
// flat object whose "phase" names the case.
DOVEDE_JSON_CODEC(dovede::SyncFreshnessProjection);
DOVEDE_JSON_CODEC(dovede::SyncCadenceProjection);
DOVEDE_JSON_CODEC(dovede::SharedProjectSyncProjection);
DOVEDE_JSON_CODEC(dovede::UnboundSharedProjectProjection);
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceMemberProjection);
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceRosterProjection);
DOVEDE_JSON_CODEC(dovede::SyncSessionProjection);
