#pragma once

#include <optional>
#include <string>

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

    friend bool operator==(const Person&, const Person&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, name, role, email).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::Person);
