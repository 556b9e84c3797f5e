#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One assumption row typed in the task editor before it is saved.
struct DraftAssumption {
    // The most characters of a refusal kept with a row: a sentence the store said, kept
    // whole well within this, so that a reason of any length keeps the row small.
    static constexpr std::size_t maximumRefusalScalars = 2000;

    UUID id;
    std::string title;
    // The typed name of the person the assumption concerns.
    std::string bossName;
    // Why the row was not saved when it was last tried (the server refused its leader, say),
    // shown with the row until the person changes it; none for a row never refused.
    std::optional<std::string> refusal;

    static DraftAssumption make(std::string title, std::string bossName) {
        return DraftAssumption{UUID::random(), std::move(title), std::move(bossName), std::nullopt};
    }

    friend bool operator==(const DraftAssumption&, const DraftAssumption&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, title, bossName, refusal).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DraftAssumption);
