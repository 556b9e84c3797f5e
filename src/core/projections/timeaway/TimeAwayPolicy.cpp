/*
 * Translates a server error into a load state or a sentence, and puts declarations in a repeatable
 * order.
 */
#include "core/projections/timeaway/TimeAwayPolicy.hpp"

#include <algorithm>

#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede::TimeAwayPolicy {

AvailabilityLoadState loadStateAfter(const SharedWorkspaceAPIError& error) {
    // get_if gives null when the error holds another alternative, so a status code is read only
    // from an actual server answer.
    const auto* server = std::get_if<SharedWorkspaceAPIError::Server>(&error.value);
    if (server && server->statusCode == 404) {
        return AvailabilityLoadState::unavailable(std::string(AvailabilityCopy::serverTooOldLine));
    }
    return AvailabilityLoadState::failed(sentence(error));
}

std::string sentence(const SharedWorkspaceAPIError& error) {
    return error.errorDescription().value_or("The workspace server could not be reached.");
}

std::vector<PersonAvailabilityDeclaration> soonestFirst(std::vector<PersonAvailabilityDeclaration> declarations) {
    std::stable_sort(declarations.begin(), declarations.end(), [](const auto& a, const auto& b) {
        if (a.startsOn != b.startsOn) return a.startsOn < b.startsOn;
        // The id settles equal first days, so the order does not depend on how the list arrived.
        return a.id.uuidString() < b.id.uuidString();
    });
    return declarations;
}

}  // namespace dovede::TimeAwayPolicy
