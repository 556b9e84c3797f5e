#pragma once

#include <functional>

#include "app/platform/StoreLastError.hpp"

namespace dovede::app::HeadsUpStoreCall {

// Runs one decision through the store and tells whether the store took it: a refusal
// leaves its sentence in `lastError`. The inspectors keep what was typed when it did not,
// so a refused decision costs the person nothing.
bool accepted(const StoreLastError& lastError, const std::function<void()>& call);

}  // namespace dovede::app::HeadsUpStoreCall
