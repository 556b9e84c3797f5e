#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/introduction/IntroductionCoachStep.hpp"

namespace dovede {

// What the large welcome and closing cards draw: the step's heading and detail, the
// card's outline, note, timing and second button, and the main button's title.
struct IntroductionWelcomeContent {
    struct Step {
        std::int64_t number = 0;
        std::string title;
        std::string detail;
        friend bool operator==(const Step&, const Step&) = default;
    };

    std::string eyebrow;
    std::string heading;
    std::string detail;
    std::vector<Step> steps;
    std::string note;
    std::string primaryTitle;
    std::optional<std::string> timing;
    // Absent: no second button.
    std::optional<std::string> secondaryTitle;

    // Copies the texts as they are, the outline in its order.
    static IntroductionWelcomeContent make(const IntroductionCoachStep& step, const IntroductionCoachCard& card,
                                           std::string primaryTitle) {
        IntroductionWelcomeContent content{card.eyebrow, step.heading, step.detail, {}, card.note,
                                           std::move(primaryTitle), card.timing, card.secondaryTitle};
        for (const auto& entry : card.steps) content.steps.push_back({entry.number, entry.title, entry.detail});
        return content;
    }

    friend bool operator==(const IntroductionWelcomeContent&, const IntroductionWelcomeContent&) = default;
};

}  // namespace dovede
