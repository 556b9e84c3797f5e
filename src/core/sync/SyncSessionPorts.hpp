#pragma once

#include "core/sync/LastErrorStoring.hpp"
#include "core/sync/SharedAccessReading.hpp"
#include "core/sync/SharedWriteSubmitting.hpp"
#include "core/sync/SyncSessionAccountStoring.hpp"
#include "core/sync/SyncSessionBoardStoring.hpp"
#include "core/sync/SyncSessionListingStoring.hpp"
#include "core/sync/SyncStatusReading.hpp"
#include "core/sync/SyncStatusRecording.hpp"

namespace dovede {

class WorkspaceStore;

// The workspace store as the headless sync session sees it: one narrow port per concern,
// each answered by whoever owns the answer. Every port lives as long as the store. Main
// thread only.
struct SyncSessionPorts {
    SyncSessionAccountStoring& account;
    SyncSessionBoardStoring& board;
    SyncSessionListingStoring& listing;
    const SharedAccessReading& access;
    SyncStatusRecording& status;
    SyncStatusReading& statusReading;
    LastErrorStoring& errors;
    SharedWriteSubmitting& writes;
};

// The store's own ports; they live as long as the store.
const SyncSessionPorts& syncSessionPorts(WorkspaceStore& store);

}  // namespace dovede
