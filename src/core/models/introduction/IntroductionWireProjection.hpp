#pragma once

#include <tuple>
#include <vector>

#include "core/models/introduction/IntroductionCoachStep.hpp"
#include "core/models/introduction/IntroductionJourneyPresentation.hpp"
#include "core/models/introduction/IntroductionJourneyStage.hpp"

namespace dovede {

// Everything the tour shows for one introduction project, in one value: its journey
// stage, the stage's card and the coach's script for it.
struct IntroductionWireProjection {
    IntroductionJourneyStage stage;
    IntroductionJourneyPresentation presentation;
    std::vector<IntroductionCoachStep> coach;
    static constexpr auto members = std::tuple{&IntroductionWireProjection::stage,
                                               &IntroductionWireProjection::presentation,
                                               &IntroductionWireProjection::coach};

    friend bool operator==(const IntroductionWireProjection&, const IntroductionWireProjection&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionWireProjection);
