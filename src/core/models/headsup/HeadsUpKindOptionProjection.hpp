#pragma once

#include <cstddef>
#include <string>
#include <tuple>

#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One kind filter the inbox offers; identified by its kind.
struct HeadsUpKindOptionProjection {
    HeadsUpItemKind id = HeadsUpItemKind::assumption;
    std::string title;

    static constexpr auto members = std::tuple{&HeadsUpKindOptionProjection::id, &HeadsUpKindOptionProjection::title};

    // The option of a kind, labelled with the kind's filter title.
    static HeadsUpKindOptionProjection of(HeadsUpItemKind kind) {
        return HeadsUpKindOptionProjection{kind, std::string(filterTitle(kind))};
    }

    friend bool operator==(const HeadsUpKindOptionProjection&, const HeadsUpKindOptionProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::HeadsUpKindOptionProjection);
