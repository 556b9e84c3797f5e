/*
 * Gathers the governed momentum screen into one value that can be compared, hashed and turned into
 * JSON. The banner, badges, two task sections and gated surfaces are wire types of their own,
 * nested here by value, so a copy stands alone. The codec names its JSON fields in the order of
 * the member tuple.
 */
#pragma once

#include <tuple>
#include <vector>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireAvailability.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireBadges.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireGatedSurface.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireNotice.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedWireTaskSection.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The governed momentum screen as a document, with the range it was built for. Carries
// less than the presentation: no symbol names, no team badge, no team section.
struct MomentumGovernedWireProjection {
    MomentumTimeRange range = MomentumTimeRange::sevenDays;
    MomentumGovernedWireAvailability availability = MomentumGovernedWireAvailability::notApplicable;
    bool isFactualOnly = false;
    MomentumGovernedWireNotice banner;
    MomentumGovernedWireBadges badges;
    MomentumGovernedWireTaskSection tasksBlockingYou;
    MomentumGovernedWireTaskSection tasksYoureBlocking;
    std::vector<MomentumGovernedWireGatedSurface> gatedSurfaces;

    // The hash covers what this tuple lists, while the defaulted comparison takes in the fields by
    // itself. A field added above but left out here would count for equality and not for the hash.
    // The field names in the codec follow this order, so a change here needs the same change
    // there.
    static constexpr auto members = std::tuple{
        &MomentumGovernedWireProjection::range,           &MomentumGovernedWireProjection::availability,
        &MomentumGovernedWireProjection::isFactualOnly,   &MomentumGovernedWireProjection::banner,
        &MomentumGovernedWireProjection::badges,          &MomentumGovernedWireProjection::tasksBlockingYou,
        &MomentumGovernedWireProjection::tasksYoureBlocking, &MomentumGovernedWireProjection::gatedSurfaces};
    friend bool operator==(const MomentumGovernedWireProjection&, const MomentumGovernedWireProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MomentumGovernedWireProjection);
