#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The state of a control that ends something (leaving a team or a project, moving a
// project to another owner) and the wording of the question asked before it does.
struct DestructiveAffordance {
    bool isEnabled = false;
    // Shown while the control is disabled; absent when it is enabled.
    std::optional<std::string> disabledReason;
    std::string confirmTitle;
    std::string confirmMessage;
    std::string confirmActionTitle;
    static constexpr auto members =
        std::tuple{&DestructiveAffordance::isEnabled, &DestructiveAffordance::disabledReason,
                   &DestructiveAffordance::confirmTitle, &DestructiveAffordance::confirmMessage,
                   &DestructiveAffordance::confirmActionTitle};

    friend bool operator==(const DestructiveAffordance&, const DestructiveAffordance&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DestructiveAffordance);
