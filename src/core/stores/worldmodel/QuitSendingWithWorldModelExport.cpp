#include "core/stores/worldmodel/QuitSendingWithWorldModelExport.hpp"

#include <memory>

#include "core/stores/worldmodel/WorldModelExportStore.hpp"

namespace dovede {

bool QuitSendingWithWorldModelExport::hasUnsentSharedEdits() const {
    return edits_.hasUnsentSharedEdits() || exports_.isLeavingRunInFlight();
}

void QuitSendingWithWorldModelExport::sendPendingSharedEdits(std::function<void()> settled) {
    // One count per wait, and one held until both have started, since either may end at once.
    auto remaining = std::make_shared<int>(1);
    auto one = [remaining, settled = std::move(settled)] {
        if (--*remaining == 0 && settled) settled();
    };
    if (edits_.hasUnsentSharedEdits()) {
        ++*remaining;
        edits_.sendPendingSharedEdits(one);
    }
    if (exports_.isLeavingRunInFlight()) {
        ++*remaining;
        exports_.whenLeavingRunEnds(one);
    }
    one();
}

}  // namespace dovede
