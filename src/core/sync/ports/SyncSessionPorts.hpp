#pragma once

#include "core/sync/ports/LastErrorStoring.hpp"
#include "core/sync/ports/SharedAccessReading.hpp"
#include "core/sync/ports/SharedWriteSubmitting.hpp"
#include "core/sync/ports/SyncSessionAccountStoring.hpp"
#include "core/sync/ports/SyncSessionBoardStoring.hpp"
#include "core/sync/ports/SyncSessionListingStoring.hpp"
#include "core/sync/ports/SyncStatusReading.hpp"
#include "core/sync/ports/SyncStatusRecording.hpp"

namespace dovede {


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

}  // namespace dovede
