#pragma once

#include <cstdint>
#include <variant>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// How a workspace import call fails, and so how sure it is that nothing was created. It
// carries no sentence: the import session words each case.
struct WorkspaceImportAPIError {
    // HTTP 429, with the "Retry-After" seconds (0 when missing or unreadable).
    struct RateLimited {
        std::int64_t retryAfterSeconds = 0;
        friend bool operator==(const RateLimited&, const RateLimited&) = default;
    };
    enum class Kind : std::uint8_t {
        // The request was never sent.
        definitelyNotSent,
        // The transfer failed: the request may have reached the server.
        mayHaveBeenSent,
        unauthenticated,
        importsDisabled,
        workspaceLimit,
        teamAuthorityChanged,
        collectiveUnavailable,
        payloadTooLarge,
        validationRejected,
        digestMismatch,
        digestConflict,
        destinationRejected,
        serverFailure,
        receiptNotFound,
        // An answer that cannot be read; the request may have been acted on.
        unexpectedResponseMayHaveBeenSent,
    };

    std::variant<RateLimited, Kind> value;

    static WorkspaceImportAPIError rateLimited(std::int64_t seconds) { return {RateLimited{seconds}}; }
    static WorkspaceImportAPIError of(Kind kind) { return {kind}; }

    friend bool operator==(const WorkspaceImportAPIError&, const WorkspaceImportAPIError&) = default;
    std::size_t hashValue() const {
        Hasher hasher;
        hasher.combine(value.index());
        if (const auto* limited = std::get_if<RateLimited>(&value)) hasher.combine(limited->retryAfterSeconds);
        if (const auto* kind = std::get_if<Kind>(&value)) hasher.combine(static_cast<int>(*kind));
        return hasher.finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceImportAPIError);
