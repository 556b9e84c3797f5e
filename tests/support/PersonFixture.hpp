#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/models/people/Person.hpp"

namespace dovede::testing {

// A person as most tests need one: an identifier, a name and, when asked, an e-mail address.
inline Person person(std::string id, std::string name, std::optional<std::string> email = std::nullopt) {
    return Person{PersonID(std::move(id)), std::move(name), "", std::move(email)};
}

}  // namespace dovede::testing
