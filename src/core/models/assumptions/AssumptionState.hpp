#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "core/models/assumptions/AssumptionResolutionOutcome.hpp"
#include "core/models/assumptions/ChallengeType.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// What an assumption's state does to the tasks linked to it: nothing (neutral), lets
// them go on because the question is settled (clear), or holds them as blocked
// (blocking). Reachable as AssumptionState::TaskEffect.
enum class AssumptionTaskEffect { neutral, clear, blocking };

template <>
struct EnumTraits<AssumptionTaskEffect> {
    static constexpr std::string_view typeName = "TaskEffect";
    static constexpr std::array cases{
        EnumCase<AssumptionTaskEffect>{AssumptionTaskEffect::neutral, "neutral"},
        EnumCase<AssumptionTaskEffect>{AssumptionTaskEffect::clear, "clear"},
        EnumCase<AssumptionTaskEffect>{AssumptionTaskEffect::blocking, "blocking"},
    };
};

// Where an assumption stands. Resolved and expired assumptions are closed and never
// leave that state.
struct AssumptionState {
    using TaskEffect = AssumptionTaskEffect;

    struct Operating {
        friend bool operator==(const Operating&, const Operating&) = default;
        std::size_t hashValue() const { return 0; }
    };
    struct Challenged {
        ChallengeType type = ChallengeType::soft;
        static constexpr auto members = std::tuple{&Challenged::type};
        friend bool operator==(const Challenged&, const Challenged&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    // Carries the type of the challenge that was escalated.
    struct Escalated {
        ChallengeType type = ChallengeType::soft;
        static constexpr auto members = std::tuple{&Escalated::type};
        friend bool operator==(const Escalated&, const Escalated&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    struct Expired {
        friend bool operator==(const Expired&, const Expired&) = default;
        std::size_t hashValue() const { return 0; }
    };
    struct Resolved {
        AssumptionResolutionOutcome outcome = AssumptionResolutionOutcome::kept;
        static constexpr auto members = std::tuple{&Resolved::outcome};
        friend bool operator==(const Resolved&, const Resolved&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };
    using Value = std::variant<Operating, Challenged, Escalated, Expired, Resolved>;

    Value value;

    static AssumptionState operating() { return AssumptionState{Operating{}}; }
    static AssumptionState challenged(ChallengeType type) { return AssumptionState{Challenged{type}}; }
    static AssumptionState escalated(ChallengeType type) { return AssumptionState{Escalated{type}}; }
    static AssumptionState expired() { return AssumptionState{Expired{}}; }
    static AssumptionState resolved(AssumptionResolutionOutcome outcome) {
        return AssumptionState{Resolved{outcome}};
    }

    std::string title() const;
    TaskEffect taskEffect() const;
    bool isClosed() const;

    friend bool operator==(const AssumptionState&, const AssumptionState&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AssumptionState::Operating);
DOVEDE_STD_HASH(dovede::AssumptionState::Challenged);
DOVEDE_STD_HASH(dovede::AssumptionState::Escalated);
DOVEDE_STD_HASH(dovede::AssumptionState::Expired);
DOVEDE_STD_HASH(dovede::AssumptionState::Resolved);

// Defined once the cases are hashable: the case's position, then its payload.
inline std::size_t dovede::AssumptionState::hashValue() const { return Hasher{}.combine(value).finalize(); }

DOVEDE_STD_HASH(dovede::AssumptionState);
