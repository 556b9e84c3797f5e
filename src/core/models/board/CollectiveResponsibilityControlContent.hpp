#pragma once

#include <optional>
#include <string>

#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The take and release row of a task on a collective board: the state word in its chip,
// whether nobody holds the task (the chip then wears the positive colours), and the one
// action the viewer may take, with its title and whether it can be pressed now.
struct CollectiveResponsibilityControlContent {
    std::string label;
    bool isOpen = false;
    std::optional<CollectiveTaskCardAction> action;
    std::string actionTitle;
    bool actionEnabled = false;

    friend bool operator==(const CollectiveResponsibilityControlContent&,
                           const CollectiveResponsibilityControlContent&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(label, isOpen, action, actionTitle, actionEnabled).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CollectiveResponsibilityControlContent);
