#pragma once

#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One assumption row typed in the task editor before it is saved.
struct DraftAssumption {
    UUID id;
    std::string title;
    // The typed name of the person the assumption concerns.
    std::string bossName;

    static DraftAssumption make(std::string title, std::string bossName) {
        return DraftAssumption{UUID::random(), std::move(title), std::move(bossName)};
    }

    friend bool operator==(const DraftAssumption&, const DraftAssumption&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, title, bossName).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DraftAssumption);
