// What the rest of the application reaches the shared edits by; the staging, sending,
// settlement, kept file and leaving live in SharedEditSession.
#include <memory>

#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/account/AccountStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"

namespace dovede {

namespace {

// Said of a write that did not land when nothing more precise is known.
constexpr const char* unconfirmedWriteMessage = "Shared workspace edits require network access.";

}  // namespace

const std::vector<SharedEditHandBack>& AccountStore::sharedEditHandBacks() const {
    return sharedEditSession_->sharedEditHandBacks();
}

void AccountStore::dismissSharedEditHandBack(std::int64_t handBackID) {
    sharedEditSession_->dismissSharedEditHandBack(handBackID);
}

std::optional<PersonID> AccountStore::resolveAssignedMemberPersonID(std::string_view name) const {
    return AssignedMemberResolution::resolveAssignedMemberPersonID(name, kernel_.access().activeSharedMembers(),
                                                                   kernel_.snapshot().people);
}

Task<SharedWriteResult> AccountStore::submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind) {
    if (!sharedSync_) {
        co_return SharedWriteResult::notLanded(kernel_.lastError().value_or(unconfirmedWriteMessage));
    }
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    SharedWriteResult result = co_await sync->submitSharedWrite(std::move(command), kind);
    // A client that words no failure leaves the sentence of the store's last error.
    if (const auto* miss = std::get_if<SharedWriteResult::NotLanded>(&result.value); miss && miss->message.empty()) {
        const auto& lastError = kernel_.lastError();
        result = SharedWriteResult::notLanded(lastError && !lastError->empty() ? *lastError
                                                                               : std::string(unconfirmedWriteMessage));
    }
    co_return result;
}

}  // namespace dovede
