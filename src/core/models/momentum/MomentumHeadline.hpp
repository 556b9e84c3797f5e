/*
 * Holds which of four situations a headline describes, each with just the figures its wording
 * needs, and declares the step that turns it into text. The variant in value decides everything:
 * sentence(), equality and the hash all work from it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/models/momentum/TaskFlowStall.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The situation the Vizaduze screen leads with.
struct MomentumHeadline {
    struct AllMoving {
        std::int64_t activeCount = 0;
        friend bool operator==(const AllMoving&, const AllMoving&) = default;
        std::size_t hashValue() const { return std::hash<std::int64_t>{}(activeCount); }
    };
    // The one situation that carries a task's details: oldest supplies the waiting time and the
    // phrase for the second sentence.
    struct Stuck {
        std::int64_t count = 0;
        // Counts towards equality and the hash; sentence() words only count and oldest.
        std::int64_t activeCount = 0;
        TaskFlowStall oldest;
        // The list hashValue() works from. Equality is defaulted and picks up a new field by
        // itself, but the hash takes it in only once it is added here.
        static constexpr auto members = std::tuple{&Stuck::count, &Stuck::activeCount, &Stuck::oldest};
        friend bool operator==(const Stuck&, const Stuck&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct AllWaitingOnYou {
        std::int64_t count = 0;
        friend bool operator==(const AllWaitingOnYou&, const AllWaitingOnYou&) = default;
        std::size_t hashValue() const { return std::hash<std::int64_t>{}(count); }
    };
    struct NoActiveTasks {
        friend bool operator==(const NoActiveTasks&, const NoActiveTasks&) = default;
        // All instances are equal, so one constant hash is right for them.
        std::size_t hashValue() const { return 0; }
    };
    using Value = std::variant<AllMoving, Stuck, AllWaitingOnYou, NoActiveTasks>;

    // The emphasised lead (when there is one) and the rest; neither starts or ends with a
    // blank.
    struct Sentence {
        // Set only for Stuck; the other situations put their whole text in remainder.
        std::optional<std::string> emphasis;
        std::string remainder;
        friend bool operator==(const Sentence&, const Sentence&) = default;
    };

    // A headline built without a value reads as "No active tasks."
    Value value = NoActiveTasks{};

    Sentence sentence() const;
    // 1 to 9 as words ("one" … "nine", "One" … "Nine" capitalised); other numbers in digits.
    static std::string spelled(std::int64_t number, bool capitalized);

    friend bool operator==(const MomentumHeadline&, const MomentumHeadline&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

// The four alternatives are registered along with the headline, since value can hold any of them.
DOVEDE_STD_HASH(dovede::MomentumHeadline::AllMoving);
DOVEDE_STD_HASH(dovede::MomentumHeadline::Stuck);
DOVEDE_STD_HASH(dovede::MomentumHeadline::AllWaitingOnYou);
DOVEDE_STD_HASH(dovede::MomentumHeadline::NoActiveTasks);
DOVEDE_STD_HASH(dovede::MomentumHeadline);
