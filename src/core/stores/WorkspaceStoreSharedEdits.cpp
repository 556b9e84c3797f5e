// What the rest of the application reaches the shared edits by; the staging, sending,
// settlement, kept file and leaving live in SharedEditSession.
#include <memory>

#include "core/services/SharedWorkspaceSyncing.hpp"
#include "core/stores/SharedEditSession.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

// Said of a write that did not land when nothing more precise is known.
constexpr const char* unconfirmedWriteMessage = "Shared workspace edits require network access.";

}  // namespace

const std::vector<SharedEditHandBack>& WorkspaceStore::sharedEditHandBacks() const {
    return sharedEditSession_->sharedEditHandBacks();
}

void WorkspaceStore::dismissSharedEditHandBack(std::int64_t handBackID) {
    sharedEditSession_->dismissSharedEditHandBack(handBackID);
}

std::optional<PersonID> WorkspaceStore::resolveAssignedMemberPersonID(std::string_view name) const {
    const std::string wanted = text::caseFolded(text::trimmed(name));
    if (wanted.empty()) return std::nullopt;
    for (const auto& member : access_->activeSharedMembers()) {
        if (member.displayName && text::caseFolded(text::trimmed(*member.displayName)) == wanted) {
            return member.personID;
        }
    }
    return std::nullopt;
}

Task<SharedWriteResult> WorkspaceStore::submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind) {
    if (!sharedSync_) {
        co_return SharedWriteResult::notLanded(lastError_.value_or(unconfirmedWriteMessage));
    }
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    SharedWriteResult result = co_await sync->submitSharedWrite(std::move(command), kind);
    // A client that words no failure leaves the sentence of the store's last error.
    if (const auto* miss = std::get_if<SharedWriteResult::NotLanded>(&result.value); miss && miss->message.empty()) {
        result = SharedWriteResult::notLanded(lastError_ && !lastError_->empty() ? *lastError_
                                                                                  : std::string(unconfirmedWriteMessage));
    }
    co_return result;
}

}  // namespace dovede
