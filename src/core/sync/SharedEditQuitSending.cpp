#include "core/sync/SharedEditQuitSending.hpp"

#include <utility>

#include "core/sync/SharedEditSession.hpp"

namespace dovede {

bool SharedEditQuitSending::hasUnsentSharedEdits() const { return session_.hasUnsentSharedEdits(); }

void SharedEditQuitSending::sendPendingSharedEdits(std::function<void()> settled) {
    // The quit deferral keeps the time limit; here the wait lasts until every shared write
    // (edit writes and board writes) has ended.
    session_.flushAndWhenDrained(std::move(settled));
}

void SharedEditQuitSending::keepUnsentSharedEdits() { session_.keepSharedEdits(); }

}  // namespace dovede
