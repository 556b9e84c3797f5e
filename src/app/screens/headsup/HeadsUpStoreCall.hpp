#pragma once

#include <functional>

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app::HeadsUpStoreCall {

// Runs one decision through the store and tells whether the store took it: a refusal
// leaves its sentence in `lastError`. The inspectors keep what was typed when it did not,
// so a refused decision costs the person nothing.
bool accepted(WorkspaceStore& store, const std::function<void()>& call);

}  // namespace dovede::app::HeadsUpStoreCall
