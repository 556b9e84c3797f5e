#include <gtest/gtest.h>

#include "core/projections/blockers/UnblockingConfirmationPresentation.hpp"

namespace dovede {
namespace unblocking_confirmation_presentation_tests {

TEST(UnblockingConfirmationPresentation, NotifiesANamedOwnerOtherwiseOffersToUnblock) {
    const UnblockingConfirmationPresentation notifyVeze{
        "Notify Veze?", "\u201CShip notes\u201D is done. Notify Veze that her task \u201CStory\u201D is now unblocked?",
        "Notify Veze"};
    const UnblockingConfirmationPresentation unblock{
        "Unblock originating task?", "\u201CShip notes\u201D is done. Mark \u201CStory\u201D as unblocked?", "Unblock"};
    struct Case {
        const char* name;
        std::optional<std::string> owner;
        UnblockingConfirmationPresentation expected;
    };
    const std::vector<Case> cases{
        {"owner", "Veze", notifyVeze},
        {"owner with spaces, tabs and newlines around", " \t Veze\n ", notifyVeze},
        {"no owner", std::nullopt, unblock},
        {"empty owner", "", unblock},
        {"owner of only white space", " \t\n", unblock},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnblockingConfirmationPresentation::make("Ship notes", "Story", c.owner), c.expected) << c.name;
    }
}

TEST(UnblockingConfirmationPresentation, KeepsTheTitlesExactlyAsGiven) {
    const auto wording = UnblockingConfirmationPresentation::make(" Ship notes ", "Story\n", "Mira Lee");
    EXPECT_EQ(wording.message, "\u201C Ship notes \u201D is done. Notify Mira Lee that her task \u201CStory\n\u201D is now "
                               "unblocked?");
    EXPECT_EQ(wording.title, "Notify Mira Lee?");
}

}  // namespace unblocking_confirmation_presentation_tests
}  // namespace dovede
