#pragma once

#include <cstddef>
#include <optional>
#include <variant>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// Who holds a task on a board, as counted for the project's current membership.
struct CountedResponsibility {
    // The claim counts: `holder` is the claimant's account.
    struct Claimed {
        UUID holder;
        friend bool operator==(const Claimed&, const Claimed&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(holder).finalize(); }
    };
    // The claimant (`departed`) is no longer an active member of the collective board, so
    // the claim no longer counts.
    struct Lapsed {
        UUID departed;
        friend bool operator==(const Lapsed&, const Lapsed&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(departed).finalize(); }
    };
    struct Unclaimed {
        friend bool operator==(const Unclaimed&, const Unclaimed&) = default;
        std::size_t hashValue() const { return 0; }
    };
    using Value = std::variant<Claimed, Lapsed, Unclaimed>;

    Value value;

    static CountedResponsibility claimed(UUID holder) { return CountedResponsibility{Claimed{holder}}; }
    static CountedResponsibility lapsed(UUID departed) { return CountedResponsibility{Lapsed{departed}}; }
    static CountedResponsibility unclaimed() { return CountedResponsibility{Unclaimed{}}; }

    // The account that holds the task; absent for lapsed and unclaimed tasks.
    std::optional<UUID> claimantUserID() const {
        if (const auto* claimed = std::get_if<Claimed>(&value)) return claimed->holder;
        return std::nullopt;
    }
    // Whether the task can be taken: nobody holds it, or its claimant has left.
    bool isAvailable() const { return !claimantUserID().has_value(); }
    bool isLapsed() const { return std::holds_alternative<Lapsed>(value); }

    friend bool operator==(const CountedResponsibility&, const CountedResponsibility&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CountedResponsibility::Claimed);
DOVEDE_STD_HASH(dovede::CountedResponsibility::Lapsed);
DOVEDE_STD_HASH(dovede::CountedResponsibility::Unclaimed);

// Defined once the cases are hashable: the case's position, then its payload.
inline std::size_t dovede::CountedResponsibility::hashValue() const { return Hasher{}.combine(value).finalize(); }

DOVEDE_STD_HASH(dovede::CountedResponsibility);
