#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The content of a full card: the welcome card that opens the tour and the closing card
// that ends it.
struct IntroductionCoachCard {
    // One numbered entry of the card's outline.
    struct Step {
        std::int64_t number = 0;
        std::string title;
        std::string detail;
        static constexpr auto members = std::tuple{&Step::number, &Step::title, &Step::detail};
        friend bool operator==(const Step&, const Step&) = default;
        std::size_t hashValue() const { return Hasher::ofMembers(*this); }
    };

    std::string eyebrow;
    std::vector<Step> steps;
    std::string note;
    std::optional<std::string> timing;
    // The label of a second, lesser button; absent: none.
    std::optional<std::string> secondaryTitle;
    static constexpr auto members = std::tuple{&IntroductionCoachCard::eyebrow, &IntroductionCoachCard::steps,
                                               &IntroductionCoachCard::note, &IntroductionCoachCard::timing,
                                               &IntroductionCoachCard::secondaryTitle};

    friend bool operator==(const IntroductionCoachCard&, const IntroductionCoachCard&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionCoachCard::Step);
DOVEDE_STD_HASH(dovede::IntroductionCoachCard);
