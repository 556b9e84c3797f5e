#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One party that open, blocked tasks of the project wait on (the viewer's own blockers
// are not counted).
struct WaitingOnRow {
    struct Person {
        PersonID id;
        std::string name;
        static constexpr auto members = std::tuple{&Person::id, &Person::name};
        friend bool operator==(const Person&, const Person&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // Tasks without an owner who is a known person.
    struct Unassigned {
        friend bool operator==(const Unassigned&, const Unassigned&) = default;
        std::size_t hashValue() const { return 0; }
    };
    using Party = std::variant<Person, Unassigned>;

    Party party = Unassigned{};
    std::int64_t blockerCount = 0;
    // The kind every task of the group shares; none when kinds differ or a task has none.
    std::optional<BlockerKind> commonKind;
    std::optional<std::int64_t> averageWaitingDays;

    static constexpr auto members = std::tuple{&WaitingOnRow::party, &WaitingOnRow::blockerCount,
                                               &WaitingOnRow::commonKind, &WaitingOnRow::averageWaitingDays};

    // The person's identifier text, or "unassigned".
    std::string id() const;
    // The person's name, or "Unassigned work".
    std::string name() const;
    // The name as the row draws and speaks it: a person's name isolated and bounded (it is
    // theirs, and may hold anything), "Unassigned work" as it is.
    std::string shownName() const;
    bool isUnassigned() const { return std::holds_alternative<Unassigned>(party); }
    // "3 blockers", "1 decision · under a day", "2 reviews · 5 days".
    std::string detail() const;
    // An average wait in the long or critical band.
    bool isLongWait() const;
    // The kind's noun, singular exactly for a count of 1.
    static std::string noun(std::optional<BlockerKind> kind, std::int64_t count);

    friend bool operator==(const WaitingOnRow&, const WaitingOnRow&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WaitingOnRow::Person);
DOVEDE_STD_HASH(dovede::WaitingOnRow::Unassigned);
DOVEDE_STD_HASH(dovede::WaitingOnRow);
