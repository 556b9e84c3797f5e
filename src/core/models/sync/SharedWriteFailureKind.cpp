#include "core/models/sync/SharedWriteFailureKind.hpp"

namespace dovede::SharedWriteFailureClassification {

SharedWriteFailureKind classify(const SharedWriteError& error, SharedWriteStage stage) {
    switch (stage) {
        case SharedWriteStage::beforeSend:
            return error.getIf<TaskResponsibilityInvariantViolation>() ? SharedWriteFailureKind::domainRule
                                                                       : SharedWriteFailureKind::transport;
        case SharedWriteStage::send:
            if (const auto* server = error.getIf<SharedWorkspaceAPIError>();
                server && (server->is<SharedWorkspaceAPIError::CommandInvalid>() ||
                           server->is<SharedWorkspaceAPIError::RefusedByRule>())) {
                return SharedWriteFailureKind::domainRule;
            }
            return SharedWriteFailureKind::transport;
        case SharedWriteStage::afterAppend:
            return SharedWriteFailureKind::transport;
    }
    return SharedWriteFailureKind::transport;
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
