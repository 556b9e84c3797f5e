/*
 * Bundles stage, presentation and coach script into one value, all derived from the same snapshot
 * so that they agree. There is no result without an introduction version or when the stage has no
 * presentation.
 */
#include "core/projections/introduction/IntroductionWireProjectionFactory.hpp"

#include "core/projections/introduction/IntroductionCoachProjection.hpp"
#include "core/projections/introduction/IntroductionJourneyProjection.hpp"

namespace dovede::IntroductionWireProjectionFactory {

std::optional<IntroductionWireProjection> make(std::optional<std::int64_t> introductionVersion,
                                               const WorkspaceSnapshot& snapshot) {
    if (!introductionVersion) return std::nullopt;
    auto stage = IntroductionJourneyProjection::stage(introductionVersion, snapshot);
    auto presentation = IntroductionJourneyPresentation::make(stage, snapshot);
    if (!presentation) return std::nullopt;
    // Built before the return, since the stage is read here and moved away there.
    auto coach = IntroductionCoachProjection::steps(stage, snapshot);
    return IntroductionWireProjection{std::move(stage), std::move(*presentation), std::move(coach)};
}

}  // namespace dovede::IntroductionWireProjectionFactory
