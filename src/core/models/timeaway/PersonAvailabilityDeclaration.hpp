#pragma once

#include <tuple>

#include "core/models/timeaway/AvailabilityPeriod.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// One period of time away declared by the signed-in person, as the server stores it: the
// period and when the server recorded and last changed it.
struct PersonAvailabilityDeclaration : AvailabilityPeriod {
    Instant createdAt;
    Instant updatedAt;

    static constexpr auto members =
        std::tuple_cat(AvailabilityPeriod::members, std::tuple{&PersonAvailabilityDeclaration::createdAt,
                                                               &PersonAvailabilityDeclaration::updatedAt});

    friend bool operator==(const PersonAvailabilityDeclaration&, const PersonAvailabilityDeclaration&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::PersonAvailabilityDeclaration);
