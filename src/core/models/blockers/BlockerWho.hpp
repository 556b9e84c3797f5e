#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Whom a blocker waits on, as the task editor gives it: a known person of the project,
// or free text naming whoever it is.
struct BlockerWho {
    struct Person {
        PersonID id;
        std::string displayName;
        friend bool operator==(const Person&, const Person&) = default;
        std::size_t hashValue() const { return Hasher{}.combineAll(id, displayName).finalize(); }
    };
    struct Text {
        std::string value;
        friend bool operator==(const Text&, const Text&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
    };
    using Value = std::variant<Person, Text>;

    Value value;

    static BlockerWho person(PersonID id, std::string displayName) {
        return BlockerWho{Person{std::move(id), std::move(displayName)}};
    }
    static BlockerWho text(std::string value) { return BlockerWho{Text{std::move(value)}}; }

    // The name shown and used as the `who` of a composed reason.
    const std::string& displayText() const {
        if (const auto* known = std::get_if<Person>(&value)) return known->displayName;
        return std::get<Text>(value).value;
    }
    // The known person, who then holds the blocker.
    std::optional<PersonID> personID() const {
        if (const auto* known = std::get_if<Person>(&value)) return known->id;
        return std::nullopt;
    }

    friend bool operator==(const BlockerWho&, const BlockerWho&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BlockerWho::Person);
DOVEDE_STD_HASH(dovede::BlockerWho::Text);

// Defined once the cases are hashable: the case's position, then its payload.
inline std::size_t dovede::BlockerWho::hashValue() const { return Hasher{}.combine(value).finalize(); }

DOVEDE_STD_HASH(dovede::BlockerWho);
