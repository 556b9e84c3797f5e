/*
 * Checks the wording that asks whether to notify a task's owner or simply unblock the task,
 * comparing the complete value returned by make. Which of the two appears depends only on whether
 * an owner's name is left after trimming.
 */
#include <gtest/gtest.h>

#include "core/projections/blockers/UnblockingConfirmationPresentation.hpp"

namespace dovede {
namespace unblocking_confirmation_presentation_tests {

TEST(UnblockingConfirmationPresentation, NotifiesANamedOwnerOtherwiseOffersToUnblock) {
    // The strings are the title, the message and the confirming button's label, in that order.
    // Each inserted name sits in its own U+2068 to U+2069 isolate, so its writing direction can't
    // disturb the sentence.
    const UnblockingConfirmationPresentation notifyVeze{
        "Notify \u2068Veze\u2069?",
        "\u201C\u2068Ship notes\u2069\u201D is done. Notify \u2068Veze\u2069 that her task \u201C\u2068Story\u2069\u201D is "
        "now unblocked?",
        "Notify \u2068Veze\u2069"};
    const UnblockingConfirmationPresentation unblock{
        "Unblock originating task?",
        "\u201C\u2068Ship notes\u2069\u201D is done. Mark \u201C\u2068Story\u2069\u201D as unblocked?", "Unblock"};
    struct Case {
        const char* name;
        std::optional<std::string> owner;
        UnblockingConfirmationPresentation expected;
    };
    // Null, empty and blank owners must give the same result; otherwise " \t\n" would produce a
    // question addressed to nobody.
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

// The titles keep their spaces; a control character in one is written out, never drawn as a
// box.
TEST(UnblockingConfirmationPresentation, KeepsTheTitlesExactlyAsGiven) {
    // Unlike the owner, titles are not trimmed, so the outer spaces stay inside the isolate. The
    // space within the owner's name is kept as well.
    const auto wording = UnblockingConfirmationPresentation::make(" Ship notes ", "Story\n", "Mira Lee");
    EXPECT_EQ(wording.message, "\u201C\u2068 Ship notes \u2069\u201D is done. Notify \u2068Mira Lee\u2069 that her task "
                               "\u201C\u2068Story[U+000A]\u2069\u201D is now unblocked?");
    EXPECT_EQ(wording.title, "Notify \u2068Mira Lee\u2069?");
}

}  // namespace unblocking_confirmation_presentation_tests
}  // namespace dovede
