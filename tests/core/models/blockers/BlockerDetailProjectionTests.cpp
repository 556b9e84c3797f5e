/*
 * Checks how a stored blocker reason is split back into the editor's who and what, and the JSON
 * forms of the projections involved. make() takes kind, reason and owner; a reason that the
 * editor's fields would not compose in exactly that form is marked as custom, and who and what
 * then stay empty. The JSON test compares exact text, round trips and refused input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/models/blockers/BlockerDetailProjectionJson.hpp"
#include "core/models/blockers/BlockerKindOptionProjectionJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace blocker_detail_projection_tests {

const PersonReferenceProjection dana{PersonID("person.dana"), "Dana"};
const PersonReferenceProjection lee{PersonID("person.lee"), "Lee"};

// How a stored reason is read back into the editor's who and what.
TEST(BlockerDetailProjection, ReadsTheReasonBackIntoWhoAndWhat) {
    struct Case {
        BlockerKind kind;
        std::string reason;
        // A dependency's reason names no person, so who can only come from the owner here.
        std::optional<PersonReferenceProjection> owner;
        // For a meeting, the name after the prefix is compared with the owner's: Dana as owner
        // gives the person, while Lee or no owner leaves plain text. "Meeting Required" names
        // nobody, so a named owner is not taken as who. The owner called " " is, since a blank
        // name composes to that same title.
        std::optional<BlockerWho> who;
        // Empty for meeting and review, and also when the reason is no more than the kind's title.
        std::string what;
        bool custom;
    };
    const auto asWho = [](const PersonReferenceProjection& p) { return BlockerWho::person(p.id, p.displayName); };
    // White space decides between the two outcomes. Composing would trim " Waiting " and "Pick the
    // vendor\n", so neither could have come from the fields, and both are custom. An empty
    // dependency reason is custom too, because empty fields would have composed "Dependency".
    const Case cases[] = {
        {BlockerKind::dependency, "Waiting for the API", dana, asWho(dana), "Waiting for the API", false},
        {BlockerKind::dependency, "Waiting for the API", std::nullopt, std::nullopt, "Waiting for the API", false},
        {BlockerKind::dependency, "Dependency", std::nullopt, std::nullopt, "", false},
        {BlockerKind::dependency, "Dependency", dana, asWho(dana), "", false},
        {BlockerKind::dependency, " Waiting ", dana, std::nullopt, "", true},
        {BlockerKind::dependency, "", std::nullopt, std::nullopt, "", true},
        {BlockerKind::decision, "Pick the vendor", std::nullopt, std::nullopt, "Pick the vendor", false},
        {BlockerKind::decision, "Pick the vendor\n", std::nullopt, std::nullopt, "", true},
        {BlockerKind::meeting, "Meeting required with Dana", dana, asWho(dana), "", false},
        {BlockerKind::meeting, "Meeting required with Dana", std::nullopt, BlockerWho::text("Dana"), "", false},
        {BlockerKind::meeting, "Meeting required with Dana", lee, BlockerWho::text("Dana"), "", false},
        {BlockerKind::meeting, "Meeting required with  Dana", dana, std::nullopt, "", true},
        {BlockerKind::meeting, "Meeting Required", dana, std::nullopt, "", false},
        {BlockerKind::meeting, "Meeting Required", PersonReferenceProjection{PersonID("person.blank"), " "},
         BlockerWho::person(PersonID("person.blank"), " "), "", false},
        {BlockerKind::meeting, "Sync on Friday", std::nullopt, std::nullopt, "", true},
        {BlockerKind::meeting, "meeting required with Dana", std::nullopt, std::nullopt, "", true},
        {BlockerKind::review, "Review needed from Sam ", std::nullopt, std::nullopt, "", true},
        {BlockerKind::review, "Review", std::nullopt, std::nullopt, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)) + " '" + c.reason + "'");
        const auto detail = BlockerDetailProjection::make(c.kind, c.reason, c.owner);
        EXPECT_EQ(detail.kind, c.kind);
        EXPECT_EQ(detail.kindTitle, title(c.kind));
        // Reason and owner come back unchanged even when the reason is custom, so the stored text
        // is not lost.
        EXPECT_EQ(detail.reason, c.reason);
        EXPECT_EQ(detail.owner, c.owner);
        EXPECT_EQ(detail.who, c.who);
        EXPECT_EQ(detail.what, c.what);
        EXPECT_EQ(detail.reasonIsCustom, c.custom);
    }
}

TEST(BlockerDetailProjection, JsonForms) {
    // With no owner and no who, both keys are left out instead of being written as null, while the
    // empty what is still written.
    const auto bare = BlockerDetailProjection::make(BlockerKind::review, "Review", std::nullopt);
    EXPECT_EQ(testing::canonicalJSON(bare),
              R"({"kind":"review","kindTitle":"Review","reason":"Review","reasonIsCustom":false,"what":""})");
    const auto full = BlockerDetailProjection::make(BlockerKind::meeting, "Meeting required with Dana", dana);
    EXPECT_EQ(testing::canonicalJSON(full),
              R"({"kind":"meeting","kindTitle":"Meeting Required","owner":{"displayName":"Dana","id":"person.dana"},)"
              R"("reason":"Meeting required with Dana","reasonIsCustom":false,)"
              R"("what":"","who":{"person":{"displayName":"Dana","id":"person.dana"}}})");
    EXPECT_EQ(testing::roundTrip(full), full);
    EXPECT_EQ(testing::roundTrip(bare), bare);
    // This is the bare form without reasonIsCustom, so that key is required on reading. The helper
    // gives the error's text, hence the comparison with an empty string.
    EXPECT_NE(testing::decodingFailure<BlockerDetailProjection>(
                  R"({"kind":"review","kindTitle":"Review","reason":"Review","what":""})"),
              "");

    EXPECT_EQ(testing::canonicalJSON(BlockerKindOptionProjection::of(BlockerKind::decision)),
              R"({"id":"decision","takesWhat":true,"title":"Decision Needed"})");
    // The id must be the raw value of a blocker kind, and "other" is none.
    EXPECT_NE(testing::decodingFailure<BlockerKindOptionProjection>(R"({"id":"other","title":"x","takesWhat":true})"),
              "");
    EXPECT_EQ(testing::roundTrip(lee), lee);
}

}  // namespace blocker_detail_projection_tests
}  // namespace dovede
