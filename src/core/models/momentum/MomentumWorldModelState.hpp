#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/momentum/server/DovedeMomentumFacadeResponse.hpp"
#include "core/models/momentum/MomentumWorldModelAvailability.hpp"
#include "core/models/momentum/MomentumWorldModelLoadState.hpp"
#include "core/models/momentum/MomentumWorldModelRequestKey.hpp"

namespace dovede {

// What the store knows of the active shared project's momentum on the server. `response`
// is kept only while the availability shows rows; `legacyResponse` is the answer as
// received whenever it answered its key.
struct MomentumWorldModelState {
    MomentumWorldModelAvailability availability = MomentumWorldModelAvailability::notApplicable;
    std::optional<MomentumWorldModelRequestKey> key;
    std::optional<DovedeMomentumFacadeResponse> response;
    std::map<MomentumWorldModelMode, MomentumWorldModelModeState> modes;
    std::vector<std::string> reasonCodes;
    std::optional<MomentumWorldModelNotApplicableReason> notApplicableReason =
        MomentumWorldModelNotApplicableReason::notRequested;
    std::optional<std::string> errorMessage;
    std::optional<DovedeMomentumFacadeResponse> legacyResponse;

    static MomentumWorldModelState notRequested() { return {}; }
    static MomentumWorldModelState notApplicable(MomentumWorldModelNotApplicableReason reason) {
        MomentumWorldModelState state;
        state.notApplicableReason = reason;
        return state;
    }
    static MomentumWorldModelState computing(MomentumWorldModelRequestKey key) {
        MomentumWorldModelState state;
        state.availability = MomentumWorldModelAvailability::computing;
        state.key = std::move(key);
        state.notApplicableReason.reset();
        return state;
    }

    std::optional<MomentumWorldModelModeState> mode(MomentumWorldModelMode mode) const {
        const auto found = modes.find(mode);
        if (found == modes.end()) return std::nullopt;
        return found->second;
    }
    bool exposesRows(MomentumWorldModelMode mode) const {
        const auto state = this->mode(mode);
        return dovede::exposesRows(availability) && state && dovede::exposesRows(*state);
    }
    // Loaded whenever an answer for the key is held; else loading, unavailable or failed.
    MomentumWorldModelLoadState legacyLoadState() const;

    friend bool operator==(const MomentumWorldModelState&, const MomentumWorldModelState&) = default;
};

}  // namespace dovede
