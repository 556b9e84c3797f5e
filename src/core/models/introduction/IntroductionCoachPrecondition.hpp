#pragma once

#include <optional>
#include <tuple>

#include "core/models/introduction/IntroductionCoachSectionMatch.hpp"

namespace dovede {

// Where in the window a coach step may appear: the section shown, and (when present) the
// state the task creator must be in and whether its draft title must be non-empty.
struct IntroductionCoachPrecondition {
    IntroductionCoachSectionMatch sections;
    std::optional<bool> creatorOpen;
    std::optional<bool> draftHasTitle;
    static constexpr auto members = std::tuple{&IntroductionCoachPrecondition::sections,
                                               &IntroductionCoachPrecondition::creatorOpen,
                                               &IntroductionCoachPrecondition::draftHasTitle};

    bool matches(NavigationSection section, bool isCreatorOpen, bool hasDraftTitle) const {
        return sections.matches(section) && (!creatorOpen || *creatorOpen == isCreatorOpen) &&
               (!draftHasTitle || *draftHasTitle == hasDraftTitle);
    }

    friend bool operator==(const IntroductionCoachPrecondition&, const IntroductionCoachPrecondition&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::IntroductionCoachPrecondition);
