/*
 * Picks one sentence for a failed session lookup; an AuthError whose description is missing or
 * empty ends at the fallback, as a cancellation does.
 */
#include "core/sync/SessionLookup.hpp"

namespace dovede {

std::string sessionFailureMessage(const SessionLookupFailure& failure, std::string_view fallback) {
    if (const auto* error = std::get_if<AuthError>(&failure)) {
        if (error->isExpiredSession()) return "Your session has expired. Please sign in again.";
        if (auto description = error->errorDescription(); description && !description->empty()) return *description;
    }
    return std::string(fallback);
}

}  // namespace dovede
