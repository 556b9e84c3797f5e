#pragma once

#include <optional>
#include <variant>

#include "core/models/introduction/IntroductionJourneyStage.hpp"
#include "core/models/introduction/IntroductionWelcomeContent.hpp"

namespace dovede {

// Which card the coach overlay shows for a step: the large welcome or closing card, or
// the compact hint card beside the target.
struct IntroductionCoachStyle {
    struct Welcome {
        IntroductionWelcomeContent content;
        friend bool operator==(const Welcome&, const Welcome&) = default;
    };
    struct Closing {
        IntroductionWelcomeContent content;
        friend bool operator==(const Closing&, const Closing&) = default;
    };
    struct Coach {
        friend bool operator==(const Coach&, const Coach&) = default;
    };

    using Value = std::variant<Welcome, Closing, Coach>;
    Value value;

    // A step with a card and a main button is a full card: the closing one once the story
    // is ready to graduate, the welcome one otherwise; every other step is a hint card.
    static IntroductionCoachStyle of(const IntroductionCoachStep& step, const IntroductionJourneyStage& stage) {
        if (!step.card || !step.primaryTitle) return {Coach{}};
        auto content = IntroductionWelcomeContent::make(step, *step.card, *step.primaryTitle);
        if (std::holds_alternative<IntroductionJourneyStage::ReadyToGraduate>(stage.value)) {
            return {Closing{std::move(content)}};
        }
        return {Welcome{std::move(content)}};
    }

    // The content of a full card; none for a hint card.
    const IntroductionWelcomeContent* content() const {
        if (const auto* welcome = std::get_if<Welcome>(&value)) return &welcome->content;
        if (const auto* closing = std::get_if<Closing>(&value)) return &closing->content;
        return nullptr;
    }
    bool isWelcome() const { return std::holds_alternative<Welcome>(value); }

    friend bool operator==(const IntroductionCoachStyle&, const IntroductionCoachStyle&) = default;
};

}  // namespace dovede
