#include "app/screens/headsup/HeadsUpStoreCall.hpp"

namespace dovede::app::HeadsUpStoreCall {

bool accepted(const StoreLastError& lastError, const std::function<void()>& call) {
    // A sentence left from an earlier action would read as this call's refusal.
    lastError.write(std::nullopt);
    call();
    return !lastError.read().has_value();
}

}  // namespace dovede::app::HeadsUpStoreCall
