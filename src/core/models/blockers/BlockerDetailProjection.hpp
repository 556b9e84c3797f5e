#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/blockers/BlockerWho.hpp"
#include "core/models/people/PersonReferenceProjection.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// A task's blocker as the blocker editor reads it: the stored reason taken apart again
// into the editor's `who` and `what`, or flagged as custom text when no who and what
// rebuild it exactly.
struct BlockerDetailProjection {
    BlockerKind kind = BlockerKind::dependency;
    std::string kindTitle;
    // As stored, untrimmed.
    std::string reason;
    std::optional<PersonReferenceProjection> owner;
    // Whom the reason names, when the reason could be rebuilt.
    std::optional<BlockerWho> who;
    // The free text for kinds that take one; empty otherwise and whenever the reason is
    // custom.
    std::string what;
    bool reasonIsCustom = false;
    static constexpr auto members = std::tuple{
        &BlockerDetailProjection::kind, &BlockerDetailProjection::kindTitle, &BlockerDetailProjection::reason,
        &BlockerDetailProjection::owner, &BlockerDetailProjection::who, &BlockerDetailProjection::what,
        &BlockerDetailProjection::reasonIsCustom};

    static BlockerDetailProjection make(BlockerKind kind, std::string reason,
                                        std::optional<PersonReferenceProjection> owner);

    friend bool operator==(const BlockerDetailProjection&, const BlockerDetailProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BlockerDetailProjection);
