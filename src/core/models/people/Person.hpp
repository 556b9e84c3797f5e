#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A person of a project.
struct Person {
    PersonID id;
    std::string name;
    // May be empty.
    std::string role;
    // Absent when the project has no address for the person; an empty text is kept as is.
    std::optional<std::string> email;

    static constexpr auto members = std::tuple{&Person::id, &Person::name, &Person::role, &Person::email};

    friend bool operator==(const Person&, const Person&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::Person);
