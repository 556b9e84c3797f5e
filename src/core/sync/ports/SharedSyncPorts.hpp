#pragma once

#include <memory>

#include "core/sync/ports/LastErrorStoring.hpp"
#include "core/sync/ports/SharedAccessReading.hpp"
#include "core/sync/ports/SharedBoardFollowUpStoring.hpp"
#include "core/sync/ports/SharedEditHandoff.hpp"
#include "core/sync/ports/SharedSyncAccountStoring.hpp"
#include "core/sync/ports/SharedSyncBindingsStoring.hpp"
#include "core/sync/ports/SharedSyncBoardStoring.hpp"
#include "core/sync/ports/SharedSyncFilesStoring.hpp"
#include "core/sync/ports/SyncStatusRecording.hpp"
#include "core/sync/ports/UnlistedMembersNoting.hpp"

namespace dovede {

struct SharedRefreshPorts;

// The workspace store as the shared sync client sees it: one narrow port per concern, each
// answered by whoever owns the answer. Every port lives as long as the store. Main thread
// only.
struct SharedSyncPorts {
    SharedSyncAccountStoring& account;
    SharedSyncBoardStoring& board;
    SharedSyncFilesStoring& files;
    SharedSyncBindingsStoring& bindings;
    SharedBoardFollowUpStoring& followUps;
    SyncStatusRecording& status;
    UnlistedMembersNoting& members;
    LastErrorStoring& errors;
    const SharedAccessReading& access;
    SharedEditHandoff& edits;
    // The ports the account's shared refresh is written against.
    const SharedRefreshPorts& refresh;
    // Expires with the store; it owns nothing, so work that keeps it never keeps the store
    // alive.
    std::weak_ptr<const void> lifetime;
};

}  // namespace dovede
