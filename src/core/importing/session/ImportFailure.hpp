#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

#include "core/importing/session/ImportFailureDisposition.hpp"

namespace dovede {

// Why one attempt at one destination did not complete, or why a receipt look-up failed.
struct ImportFailure {
    // The server asked the client to wait that many seconds.
    struct RateLimited {
        std::int64_t retryAfterSeconds = 0;
        friend bool operator==(const RateLimited&, const RateLimited&) = default;
    };
    enum class Kind : std::uint8_t {
        definitelyNotSent,
        // The request may have reached the server; its outcome is not known.
        unknownAfterSend,
        serverFailure,
        unauthenticated,
        // A receipt look-up failed for want of a signed-in session.
        reconciliationUnauthenticated,
        importsDisabled,
        authorityChanged,
        quotaExceeded,
        payloadTooLarge,
        validationRejected,
        digestMismatch,
        digestConflict,
        destinationRejected,
        recoveryPersistenceUnavailable,
        unexpectedServer,
        receiptMissingWithinGrace,
        receiptMissingAfterGrace,
    };

    std::variant<RateLimited, Kind> value;

    static ImportFailure rateLimited(std::int64_t seconds) { return {RateLimited{seconds}}; }
    static ImportFailure of(Kind kind) { return {kind}; }

    bool is(Kind kind) const {
        const auto* k = std::get_if<Kind>(&value);
        return k && *k == kind;
    }

    ImportFailureDisposition disposition() const {
        using D = ImportFailureDisposition::Kind;
        if (const auto* limited = std::get_if<RateLimited>(&value))
            return ImportFailureDisposition::wait(std::max<std::int64_t>(0, limited->retryAfterSeconds));
        static constexpr std::array<D, 17> table{
            D::retrySameIntent,       // definitelyNotSent
            D::reconcile,             // unknownAfterSend
            D::reconcile,             // serverFailure
            D::signIn,                // unauthenticated
            D::signIn,                // reconciliationUnauthenticated
            D::stopCommits,           // importsDisabled
            D::refreshAuthority,      // authorityChanged
            D::refreshAuthority,      // quotaExceeded
            D::rebuildIntent,         // payloadTooLarge
            D::rebuildIntent,         // validationRejected
            D::implementationFailure, // digestMismatch
            D::showExistingResult,    // digestConflict
            D::destinationAction,     // destinationRejected
            D::retrySameIntent,       // recoveryPersistenceUnavailable
            D::reconcile,             // unexpectedServer
            D::reconcile,             // receiptMissingWithinGrace
            D::reselectSource,        // receiptMissingAfterGrace
        };
        return ImportFailureDisposition::of(table[static_cast<std::size_t>(std::get<Kind>(value))]);
    }

    friend bool operator==(const ImportFailure&, const ImportFailure&) = default;
};

}  // namespace dovede
