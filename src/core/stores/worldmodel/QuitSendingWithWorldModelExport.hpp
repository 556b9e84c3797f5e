#pragma once

#include <functional>

#include "core/services/workspaceapi/UnsentSharedEditsSending.hpp"

namespace dovede {

class WorldModelExportStore;

// What quitting waits for: the unsent shared edits and the world-model export run that
// leaving the application started, both within the quit deferral's one wait limit, so an
// ingest that never answers cannot hold the quit. Main thread only; both must outlive it.
class QuitSendingWithWorldModelExport final : public UnsentSharedEditsSending {
public:
    QuitSendingWithWorldModelExport(UnsentSharedEditsSending& edits, WorldModelExportStore& exports)
        : edits_(edits), exports_(exports) {}

    bool hasUnsentSharedEdits() const override;
    // `settled` runs once the edits have settled and the export run has ended.
    void sendPendingSharedEdits(std::function<void()> settled) override;
    void keepUnsentSharedEdits() override { edits_.keepUnsentSharedEdits(); }

private:
    UnsentSharedEditsSending& edits_;
    WorldModelExportStore& exports_;
};

}  // namespace dovede
