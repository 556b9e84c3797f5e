#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A secondary surface that is not available yet, with its fixed explanation. `surface` is
// read as written, also outside the four known names.
struct MomentumGovernedWireGatedSurface {
    std::string surface;
    std::string title;
    std::string detail;

    static constexpr auto members =
        std::tuple{&MomentumGovernedWireGatedSurface::surface, &MomentumGovernedWireGatedSurface::title,
                   &MomentumGovernedWireGatedSurface::detail};
    friend bool operator==(const MomentumGovernedWireGatedSurface&,
                           const MomentumGovernedWireGatedSurface&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireGatedSurface);
