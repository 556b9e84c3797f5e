/*
 * Reduces the detailed momentum state to the simpler load state, checking from the strongest
 * evidence down.
 */
#include "core/models/momentum/MomentumWorldModelState.hpp"

namespace dovede {

MomentumWorldModelLoadState MomentumWorldModelState::legacyLoadState() const {
    using L = MomentumWorldModelLoadState;
    // Comes first, so a held answer counts as loaded even when the availability is stale or
    // denied.
    if (legacyResponse) return {L::Loaded{}};
    if (availability == MomentumWorldModelAvailability::computing) return {L::Loading{}};
    if (availability == MomentumWorldModelAvailability::notApplicable) {
        if (notApplicableReason) {
            const auto message = legacyMessage(*notApplicableReason);
            if (!message.empty()) return {L::Unavailable{std::string(message)}};
        }
        return {L::Idle{}};
    }
    // Everything left ends here, including ready or partial without a held answer.
    return {L::Failed{errorMessage ? *errorMessage : "Zaved Urezu momentum could not be loaded."}};
}

}  // namespace dovede
