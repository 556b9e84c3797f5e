/*
 * Reduces a momentum answer to one availability in two steps: each view's privacy status becomes a
 * mode state, then the set of mode states becomes the overall value. Failed fetches and given
 * availabilities skip the first step and yield a state with no modes or answer filled in here. In
 * both steps the tests run in order of precedence and the first match wins, so reordering them
 * changes results.
 */
#include "core/projections/momentum/MomentumWorldModelStateFactory.hpp"

#include <algorithm>
#include <set>

namespace dovede::MomentumWorldModelStateFactory {

namespace {

bool momentumReasonsHold(const DovedeMomentumPrivacyStatus& status, std::string_view reason) {
    return std::ranges::find(status.reasons, reason) != status.reasons.end();
}

// Compares with the raw spelling exactly; a key that differs only in case is unknown, which turns
// the overall availability into an error.
std::optional<MomentumWorldModelMode> momentumModeOf(const std::string& key) {
    for (const auto& entry : EnumTraits<MomentumWorldModelMode>::cases) {
        if (entry.raw == key) return entry.value;
    }
    return std::nullopt;
}

// The common start of the states built here. The not-applicable reason is cleared explicitly, so
// that none is carried by a state that is something else.
MomentumWorldModelState momentumBareState(MomentumWorldModelAvailability availability,
                                          std::optional<MomentumWorldModelRequestKey> key,
                                          std::optional<std::string> message) {
    MomentumWorldModelState state;
    state.availability = availability;
    state.key = std::move(key);
    state.notApplicableReason.reset();
    state.errorMessage = std::move(message);
    return state;
}

}  // namespace

MomentumWorldModelModeState modeState(const DovedeMomentumPrivacyStatus& status) {
    using S = MomentumWorldModelModeState;
    if (status.statusCode >= 500) return S::error;
    if (status.statusCode == 200 && !status.suppressed) return S::available;
    // A view the server refused or does not have is never shown, whatever its counts say.
    const bool refused = status.statusCode == 403 || status.statusCode == 404;
    // Some but not all of the requested entries were held back: 2 of 5 gives privacyLimited, while
    // 5 of 5 goes on to the causes below. Requiring at least one request keeps a view that asked
    // for nothing out of this case.
    if (!refused && status.requestedCount >= 1 && status.suppressedCount < status.requestedCount) {
        return S::privacyLimited;
    }
    // From here status codes and reasons are weighed together, so an earlier cause beats a later
    // status: a 403 whose reasons include "cohort_below_k" is suppressed, not denied.
    if (status.statusCode == 404 || momentumReasonsHold(status, "world_model_tenant_missing")) return S::missing;
    if (status.statusCode == 409 || momentumReasonsHold(status, "pending_privacy_invalidation")) return S::stale;
    if (momentumReasonsHold(status, "cohort_below_k")) return S::suppressed;
    if (status.statusCode == 403 || momentumReasonsHold(status, "subject_read_denied")) return S::denied;
    // Reached when nothing explains the gap, such as a suppressed 200 with no requests and no
    // known reason.
    return S::error;
}

MomentumWorldModelAvailability availability(const std::map<MomentumWorldModelMode, MomentumWorldModelModeState>& modes,
                                            bool unknownModeKey) {
    using A = MomentumWorldModelAvailability;
    using S = MomentumWorldModelModeState;
    // Outranks everything else, even when all the known modes are available.
    if (unknownModeKey) return A::error;
    if (modes.empty()) return A::missing;
    // Only which states occur matters, not how often or for which mode.
    std::set<S> states;
    for (const auto& [mode, state] : modes) states.insert(state);
    if (states == std::set<S>{S::available}) return A::ready;
    // One usable mode is enough for partial, even beside failed ones: available with error is
    // partial, whereas denied with error is an error.
    if (states.contains(S::available) || states.contains(S::privacyLimited)) return A::partial;
    if (states.contains(S::error)) return A::error;
    if (states.contains(S::denied)) return A::denied;
    if (states.contains(S::stale)) return A::stale;
    if (states.contains(S::suppressed)) return A::suppressed;
    return A::missing;
}

MomentumWorldModelState state(const DovedeMomentumFacadeResponse& response, const MomentumWorldModelRequestKey& key) {
    if (!key.matches(response)) {
        return momentumBareState(MomentumWorldModelAvailability::error, key,
                                 "Zaved Urezu momentum answered for a different project.");
    }
    // The error value is provisional; it is replaced once every view has been read.
    MomentumWorldModelState state = momentumBareState(MomentumWorldModelAvailability::error, key, std::nullopt);
    bool unknownModeKey = false;
    // The privacy table is ordered by its keys already.
    for (const auto& [view, status] : response.privacy) {
        // Gathers each reason once, in the order first met: views with reasons a, b and b, c give
        // a, b, c. This comes before the mode lookup, so reasons of unknown views are kept as
        // well.
        for (const auto& reason : status.reasons) {
            if (std::ranges::find(state.reasonCodes, reason) == state.reasonCodes.end()) {
                state.reasonCodes.push_back(reason);
            }
        }
        const auto mode = momentumModeOf(view);
        if (!mode) {
            // The loop goes on, so the modes and reasons of the remaining views are still recorded
            // in the resulting error state.
            unknownModeKey = true;
            continue;
        }
        state.modes[*mode] = modeState(status);
    }
    state.availability = availability(state.modes, unknownModeKey);
    // The answer is attached as the response only when the availability lets rows be shown, while
    // legacyResponse receives it regardless. Code reading the latter must check the availability
    // itself.
    if (exposesRows(state.availability)) state.response = response;
    state.legacyResponse = response;
    return state;
}

MomentumWorldModelAvailability availability(const SharedWorkspaceAPIError& error) {
    using A = MomentumWorldModelAvailability;
    // Tested before the status codes, so a stale sequence is stale whatever status came with it.
    // Errors that are not server replies, and statuses other than the three below, end as error.
    if (error.isStaleSequence()) return A::stale;
    if (const auto* server = std::get_if<SharedWorkspaceAPIError::Server>(&error.value)) {
        if (server->statusCode == 403) return A::denied;
        if (server->statusCode == 404) return A::missing;
        if (server->statusCode == 409) return A::stale;
    }
    return A::error;
}

MomentumWorldModelState state(const SharedWorkspaceAPIError& error, const MomentumWorldModelRequestKey& key) {
    return momentumBareState(availability(error), key, error.errorDescription());
}

MomentumWorldModelState state(MomentumWorldModelAvailability unavailable,
                              const std::optional<MomentumWorldModelRequestKey>& key,
                              const std::optional<std::string>& message) {
    using A = MomentumWorldModelAvailability;
    switch (unavailable) {
    case A::computing:
        // Computing is always for a particular request, so without a key it becomes an error that
        // keeps the message.
        if (key) return MomentumWorldModelState::computing(*key);
        return momentumBareState(A::error, std::nullopt, message);
    case A::missing:
    case A::stale:
    case A::denied:
    case A::suppressed:
    case A::privacyLimited: return momentumBareState(unavailable, key, message);
    // The key and the message are dropped here; the reason takes their place.
    case A::notApplicable:
        return MomentumWorldModelState::notApplicable(MomentumWorldModelNotApplicableReason::requiresSignedInSession);
    // Ready and partial need an answer, and none is given here, so both become errors.
    case A::ready:
    case A::partial:
    case A::error: return momentumBareState(A::error, key, message);
    }
    // Covers a value outside the named cases, so that every path returns a state.
    return momentumBareState(A::error, key, message);
}

}  // namespace dovede::MomentumWorldModelStateFactory
