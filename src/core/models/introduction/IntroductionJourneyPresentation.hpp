#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/models/introduction/IntroductionJourneyAction.hpp"
#include "core/models/introduction/IntroductionJourneyStage.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

struct WorkspaceSnapshot;

// The journey card for one stage of the "Start Here" story.
struct IntroductionJourneyPresentation {
    std::string heading;
    std::string detail;
    std::string primaryTitle;
    IntroductionJourneyAction primaryAction;
    static constexpr auto members = std::tuple{
        &IntroductionJourneyPresentation::heading, &IntroductionJourneyPresentation::detail,
        &IntroductionJourneyPresentation::primaryTitle, &IntroductionJourneyPresentation::primaryAction};

    // The card of the stage; absent for a project that is not an introduction. The
    // snapshot supplies the title of the task a card names.
    static std::optional<IntroductionJourneyPresentation> make(const IntroductionJourneyStage& stage,
                                                               const WorkspaceSnapshot& snapshot);
    // The card body for a story that cannot run; it never shows the version number.
    static std::string unavailableDetail(const IntroductionUnavailableReason& reason);

    friend bool operator==(const IntroductionJourneyPresentation&, const IntroductionJourneyPresentation&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionJourneyPresentation);
