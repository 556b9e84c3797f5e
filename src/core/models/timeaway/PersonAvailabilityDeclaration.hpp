#pragma once


#include <tuple>
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/models/availability/CalendarDay.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One period of time away declared by the signed-in person, as the server stores it.
struct PersonAvailabilityDeclaration {
    UUID id;
    UUID userID;
    AvailabilityKind kind;
    AvailabilityMode availability;
    // The first day away.
    CalendarDay startsOn;
    // The last day away, inclusive.
    CalendarDay endsOn;
    Instant createdAt;
    Instant updatedAt;

    static constexpr auto members = std::tuple{
        &PersonAvailabilityDeclaration::id, &PersonAvailabilityDeclaration::userID,
        &PersonAvailabilityDeclaration::kind, &PersonAvailabilityDeclaration::availability,
        &PersonAvailabilityDeclaration::startsOn, &PersonAvailabilityDeclaration::endsOn,
        &PersonAvailabilityDeclaration::createdAt, &PersonAvailabilityDeclaration::updatedAt
    };

    friend bool operator==(const PersonAvailabilityDeclaration&, const PersonAvailabilityDeclaration&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::PersonAvailabilityDeclaration);
