/*
 * Describes the decision about a profile save as a variant, with the data needed to carry it out
 * held inside the chosen alternative. This type only records the decision and performs no write
 * itself.
 */
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Which workspace person a profile save writes: an existing one (keeping its role), a new
// one for the account, or none.
struct ProfileWriteTarget {
    struct Write {
        PersonID personID;
        std::string role;
        std::optional<std::string> email;
        friend bool operator==(const Write&, const Write&) = default;
    };
    // Has no person ID or role, unlike Write, because no existing person stands behind it.
    struct Mint {
        std::optional<std::string> email;
        friend bool operator==(const Mint&, const Mint&) = default;
    };
    struct Refuse {
        friend bool operator==(const Refuse&, const Refuse&) = default;
    };

    // Starts as Refuse, so a target nobody has filled in asks for no write.
    std::variant<Write, Mint, Refuse> value = Refuse{};

    static ProfileWriteTarget write(PersonID personID, std::string role, std::optional<std::string> email) {
        return {Write{std::move(personID), std::move(role), std::move(email)}};
    }
    static ProfileWriteTarget mint(std::optional<std::string> email) { return {Mint{std::move(email)}}; }
    static ProfileWriteTarget refuse() { return {Refuse{}}; }

    friend bool operator==(const ProfileWriteTarget&, const ProfileWriteTarget&) = default;
    std::size_t hashValue() const {
        Hasher hasher;
        hasher.combine(value.index());
        // At most one of these two tests succeeds. Refuse matches neither and is hashed by its
        // index, 2, alone.
        if (const auto* write = std::get_if<Write>(&value)) hasher.combineAll(write->personID, write->role, write->email);
        if (const auto* mint = std::get_if<Mint>(&value)) hasher.combine(mint->email);
        return hasher.finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::ProfileWriteTarget);
