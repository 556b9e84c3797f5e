/*
 * Defines the challenge kinds with two sets of strings: raw names in the traits table and display
 * titles from title. For redirect these are "redirect" and "Redirect", so display wording can
 * change without touching the raw names.
 */
#pragma once

#include <array>
#include <string_view>

#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// The kind of a challenge to an assumption.
enum class ChallengeType { soft, redirect, hard, coordination };

template <>
struct EnumTraits<ChallengeType> {
    static constexpr std::string_view typeName = "ChallengeType";
    static constexpr std::array cases{
        EnumCase<ChallengeType>{ChallengeType::soft, "soft"},
        EnumCase<ChallengeType>{ChallengeType::redirect, "redirect"},
        EnumCase<ChallengeType>{ChallengeType::hard, "hard"},
        EnumCase<ChallengeType>{ChallengeType::coordination, "coordination"},
    };
};

constexpr std::string_view title(ChallengeType type) {
    switch (type) {
        case ChallengeType::soft: return "Soft challenge";
        case ChallengeType::redirect: return "Redirect";
        case ChallengeType::hard: return "Hard challenge";
        case ChallengeType::coordination: return "Coordination";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {};
}

}  // namespace dovede
