#pragma once

#include "core/json/Codec.hpp"
#include "core/models/sync/SharedProjectSyncProjection.hpp"
#include "core/models/sharing/SharedWorkspaceMemberProjection.hpp"
#include "core/models/sharing/SharedWorkspaceRosterProjection.hpp"
#include "core/models/sync/SyncCadenceProjection.hpp"
#include "core/models/sync/SyncFreshnessProjection.hpp"
#include "core/models/sync/SyncSessionProjection.hpp"
#include "core/models/sharing/UnboundSharedProjectProjection.hpp"

// camelCase keys (the field names); absent optional fields are left out. Freshness is one
// flat object whose "phase" names the case.
DOVEDE_JSON_CODEC(dovede::SyncFreshnessProjection);
DOVEDE_JSON_CODEC(dovede::SyncCadenceProjection);
DOVEDE_JSON_CODEC(dovede::SharedProjectSyncProjection);
DOVEDE_JSON_CODEC(dovede::UnboundSharedProjectProjection);
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceMemberProjection);
DOVEDE_JSON_CODEC(dovede::SharedWorkspaceRosterProjection);
DOVEDE_JSON_CODEC(dovede::SyncSessionProjection);
