#pragma once

#include <optional>
#include <string>

#include "core/models/blockers/BlockerKind.hpp"

namespace dovede {

// One row of the blocker kind menu: "None" or a kind, and whether it is the current
// choice (then it shows the check mark).
struct BlockerKindMenuItem {
    std::optional<BlockerKind> kind;
    std::string title;
    bool isSelected = false;

    friend bool operator==(const BlockerKindMenuItem&, const BlockerKindMenuItem&) = default;
};

}  // namespace dovede
