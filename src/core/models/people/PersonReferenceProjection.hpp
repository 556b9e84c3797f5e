#pragma once

#include <cstddef>
#include <string>
#include <tuple>

#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A person as a screen names them; each builder decides the display name.
struct PersonReferenceProjection {
    PersonID id;
    std::string displayName;

    static constexpr auto members = std::tuple{&PersonReferenceProjection::id, &PersonReferenceProjection::displayName};

    // The person by their trimmed name, or by the identifier's raw text when the name is
    // blank, so that no row is ever unlabelled.
    static PersonReferenceProjection of(const Person& person);

    friend bool operator==(const PersonReferenceProjection&, const PersonReferenceProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::PersonReferenceProjection);
