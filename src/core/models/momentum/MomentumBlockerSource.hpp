#pragma once

#include <cstdint>
#include <string_view>

namespace dovede {

// Where a blocker row came from: this device's estimate or the workspace's signals.
enum class MomentumBlockerSource : std::uint8_t { localEstimate, worldModel };

constexpr std::string_view label(MomentumBlockerSource source) {
    return source == MomentumBlockerSource::localEstimate ? "Local estimate" : "Zaved Urezu";
}

}  // namespace dovede
