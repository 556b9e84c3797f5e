#pragma once

#include <optional>
#include <string>

#include "core/models/BlockerKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede {

// The three blocker fields of the task editor as typed. No kind means the task has no
// blocker.
struct BlockerAutosaveDraft {
    std::optional<BlockerKind> kind;
    std::string who;
    std::string what;

    friend bool operator==(const BlockerAutosaveDraft&, const BlockerAutosaveDraft&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(kind, who, what).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::BlockerAutosaveDraft);
