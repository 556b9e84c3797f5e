#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/models/introduction/IntroductionCoachStep.hpp"
#include "core/models/introduction/IntroductionJourneyStage.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"

// The "Start Here" coach: the script of steps for each journey stage, and the one step
// to show for where the user is in the window. Pure.
namespace dovede::IntroductionCoachProjection {

// Every step the coach could show at `stage`, each with where it applies; empty for a
// project that is not an introduction. The order decides between runs that both apply.
std::vector<IntroductionCoachStep> steps(const IntroductionJourneyStage& stage, const WorkspaceSnapshot& snapshot);

// The runs that have a step matching the position, each once, in the order of their
// first matching step.
std::vector<IntroductionCoachRun> matchingRuns(const std::vector<IntroductionCoachStep>& steps,
                                               NavigationSection section, bool creatorOpen, bool draftHasTitle);

// The step to show: the first matching step without a run if there is one; otherwise,
// for the first run (in script order) that has one, its matching step with the greatest
// ordinal not above the run's counter (a missing counter is 0).
std::optional<IntroductionCoachStep> step(const std::vector<IntroductionCoachStep>& steps, NavigationSection section,
                                          bool creatorOpen, bool draftHasTitle,
                                          const std::map<IntroductionCoachRun, std::int64_t>& ordinals);

// The full cards' outlines.
std::vector<IntroductionCoachCard::Step> welcomeCardSteps();
std::vector<IntroductionCoachCard::Step> closingCardSteps();

}  // namespace dovede::IntroductionCoachProjection
