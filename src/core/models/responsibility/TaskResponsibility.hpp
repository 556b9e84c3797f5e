#pragma once

#include <optional>
#include <variant>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Who holds a task of a shared project according to its claim history: one account, or
// nobody.
struct TaskResponsibility {
    struct Claimed {
        UUID userID;
        friend bool operator==(const Claimed&, const Claimed&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(userID).finalize(); }
    };
    struct Unclaimed {
        friend bool operator==(const Unclaimed&, const Unclaimed&) = default;
        std::size_t hashValue() const { return 0; }
    };

    std::variant<Claimed, Unclaimed> value;

    static TaskResponsibility claimed(UUID userID) { return {Claimed{userID}}; }
    static TaskResponsibility unclaimed() { return {Unclaimed{}}; }

    // The account holding the task; absent when nobody does.
    std::optional<UUID> claimantUserID() const {
        if (const auto* claimed = std::get_if<Claimed>(&value)) return claimed->userID;
        return std::nullopt;
    }
    bool isClaimed() const { return std::holds_alternative<Claimed>(value); }

    friend bool operator==(const TaskResponsibility&, const TaskResponsibility&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TaskResponsibility::Claimed);
DOVEDE_STD_HASH(dovede::TaskResponsibility::Unclaimed);
DOVEDE_STD_HASH(dovede::TaskResponsibility);
