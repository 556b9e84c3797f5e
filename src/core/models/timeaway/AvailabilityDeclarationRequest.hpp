#pragma once


#include <tuple>
#include "core/models/timeaway/AvailabilityKind.hpp"
#include "core/models/timeaway/AvailabilityMode.hpp"
#include "core/models/availability/CalendarDay.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of declaring a period of time away or changing one.
struct AvailabilityDeclarationRequest {
    AvailabilityKind kind;
    AvailabilityMode availability;
    CalendarDay startsOn;
    // The last day away, inclusive.
    CalendarDay endsOn;

    static constexpr auto members = std::tuple{
        &AvailabilityDeclarationRequest::kind, &AvailabilityDeclarationRequest::availability,
        &AvailabilityDeclarationRequest::startsOn, &AvailabilityDeclarationRequest::endsOn
    };

    friend bool operator==(const AvailabilityDeclarationRequest&, const AvailabilityDeclarationRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AvailabilityDeclarationRequest);
