/*
 * Decides whether a failed shared write is a refusal by the domain or a transport failure, from
 * the error's type and the stage it happened in. For a failure at `send`, a server error is first
 * reduced to an HTTP status, and the status is then judged by its class. The conflict test uses
 * the same reduction but takes no stage. Two last functions turn the kind into text and back.
 */
#include "core/models/sync/SharedWriteFailureKind.hpp"

namespace dovede::SharedWriteFailureClassification {

namespace {

// The failure status a server error came with, when it names one.
std::optional<std::int64_t> statusOf(const SharedWorkspaceAPIError& error) {
    using Error = SharedWorkspaceAPIError;
    if (const auto* server = std::get_if<Error::Server>(&error.value)) return server->statusCode;
    // A refusal by rule carries a code, not a status; the three cases below have a fixed status of
    // their own.
    if (const auto* rule = std::get_if<Error::RefusedByRule>(&error.value)) return httpStatus(rule->code);
    if (error.is<Error::CommandInvalid>()) return 422;
    if (error.is<Error::WorkspaceDeleted>()) return 410;
    if (error.is<Error::ClientUpdateRequired>()) return 426;
    // No status means the send stage cannot call the error a refusal, so it ends as transport.
    return std::nullopt;
}

bool refusesByStatus(std::int64_t status) {
    // For example, 409 and 422 refuse, 429 is excepted below, and 503 is already out of range
    // here.
    if (status < 400 || status > 499) return false;
    return status != 401 && status != 408 && status != 425 && status != 429;
}

}  // namespace

SharedWriteFailureKind classify(const SharedWriteError& error, SharedWriteStage stage) {
    switch (stage) {
        case SharedWriteStage::beforeSend:
            return error.getIf<TaskResponsibilityInvariantViolation>() ? SharedWriteFailureKind::domainRule
                                                                       : SharedWriteFailureKind::transport;
        case SharedWriteStage::send:
            // A stale sequence is ruled out before its status is read, so even a 4xx cannot turn
            // it into a refusal.
            if (const auto* server = error.getIf<SharedWorkspaceAPIError>(); server && !server->isStaleSequence()) {
                const auto status = statusOf(*server);
                if (status && refusesByStatus(*status)) return SharedWriteFailureKind::domainRule;
            }
            return SharedWriteFailureKind::transport;
        case SharedWriteStage::afterAppend:
            return SharedWriteFailureKind::transport;
    }
    // Reached only if `stage` holds a value outside the three enumerators.
    return SharedWriteFailureKind::transport;
}

bool isConflict(const SharedWriteError& error) {
    const auto* server = error.getIf<SharedWorkspaceAPIError>();
    // An empty status compares unequal to 409, so an error without one is no conflict.
    return server && !server->isStaleSequence() && statusOf(*server) == 409;
}

std::string_view rawValue(SharedWriteFailureKind kind) {
    return kind == SharedWriteFailureKind::domainRule ? "domainRule" : "transport";
}

std::optional<SharedWriteFailureKind> fromRawValue(std::string_view raw) {
    for (const auto kind : allSharedWriteFailureKinds) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

}  // namespace dovede::SharedWriteFailureClassification
