#pragma once

#include <cstddef>
#include <string>
#include <tuple>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One blocker kind a blocker editor offers.
struct BlockerKindOptionProjection {
    BlockerKind id = BlockerKind::dependency;
    std::string title;
    // Whether the editor asks for a free `what` text for this kind.
    bool takesWhat = false;

    static constexpr auto members = std::tuple{
        &BlockerKindOptionProjection::id, &BlockerKindOptionProjection::title, &BlockerKindOptionProjection::takesWhat
    };

    static BlockerKindOptionProjection of(BlockerKind kind) {
        return BlockerKindOptionProjection{kind, std::string(dovede::title(kind)), dovede::takesWhat(kind)};
    }

    friend bool operator==(const BlockerKindOptionProjection&, const BlockerKindOptionProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BlockerKindOptionProjection);
