/*
 * Translates the errors of the import calls into the failures the import session works with. A
 * rate limit is handled first because it carries a delay; the other errors are plain kinds and go
 * through one switch.
 */
#pragma once

#include <algorithm>
#include <variant>

#include "core/importing/session/ImportFailure.hpp"
#include "core/models/sharing/WorkspaceImportAPIError.hpp"

namespace dovede {

// The import session's failure for one failed import call.
inline ImportFailure importFailure(const WorkspaceImportAPIError& error) {
    using A = WorkspaceImportAPIError::Kind;
    using K = ImportFailure::Kind;
    // The delay is kept but never negative: -5 becomes 0, 30 stays 30.
    if (const auto* limited = std::get_if<WorkspaceImportAPIError::RateLimited>(&error.value))
        return ImportFailure::rateLimited(std::max<std::int64_t>(0, limited->retryAfterSeconds));
    switch (std::get<A>(error.value)) {
        case A::definitelyNotSent: return ImportFailure::of(K::definitelyNotSent);
        case A::mayHaveBeenSent: return ImportFailure::of(K::unknownAfterSend);
        case A::unauthenticated: return ImportFailure::of(K::unauthenticated);
        case A::importsDisabled: return ImportFailure::of(K::importsDisabled);
        case A::workspaceLimit: return ImportFailure::of(K::quotaExceeded);
        case A::teamAuthorityChanged: return ImportFailure::of(K::authorityChanged);
        // Shares its failure with the case above, so the session cannot tell the two apart.
        case A::collectiveUnavailable: return ImportFailure::of(K::authorityChanged);
        case A::payloadTooLarge: return ImportFailure::of(K::payloadTooLarge);
        case A::validationRejected: return ImportFailure::of(K::validationRejected);
        case A::digestMismatch: return ImportFailure::of(K::digestMismatch);
        case A::digestConflict: return ImportFailure::of(K::digestConflict);
        case A::destinationRejected: return ImportFailure::of(K::destinationRejected);
        case A::serverFailure: return ImportFailure::of(K::serverFailure);
        // `lookup` catches this kind before calling here and measures the receipt's age itself; no
        // age is known at this point.
        case A::receiptNotFound: return ImportFailure::of(K::receiptMissingWithinGrace);
        case A::unexpectedResponseMayHaveBeenSent: return ImportFailure::of(K::unexpectedServer);
    }
    // Each listed kind has returned above, so only a value outside them gets here.
    return ImportFailure::of(K::unexpectedServer);
}

}  // namespace dovede
