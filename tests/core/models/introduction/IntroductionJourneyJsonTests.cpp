/*
 * Checks how the introduction journey's stages, unavailability reasons, presentation and actions
 * are written as JSON and read back. Each union value becomes an object with one key for its case,
 * and these nest, so an unavailable stage contains a reason that is itself such an object. Valid
 * values are compared with literal texts, and a separate test feeds the readers malformed ones.
 */
#include <gtest/gtest.h>

#include "core/json/JsonCoding.hpp"
#include "core/models/introduction/IntroductionJourneyActionJson.hpp"
#include "core/models/introduction/IntroductionJourneyPresentationJson.hpp"
#include "core/models/introduction/IntroductionJourneyStageJson.hpp"
#include "core/models/introduction/IntroductionUnavailableReasonJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace introduction_journey_json_tests {

using Stage = IntroductionJourneyStage;
using Reason = IntroductionUnavailableReason;

TEST(IntroductionJourneyJson, StagesAsOneKeyObjects) {
    struct Case {
        Stage stage;
        const char* json;
    };
    // Stage payloads use labelled keys such as itemID, while the version number inside its reason
    // is unlabelled and goes under _0. For needsUnblockConfirmation the first argument is itemID
    // and the second blockedItemID; the text shows them the other way round because canonical keys
    // are sorted.
    const std::vector<Case> cases = {
        {Stage::notIntroduction(), R"({"notIntroduction":{}})"},
        {Stage::needsUnblockingTask(WorkItemID("work.s")), R"({"needsUnblockingTask":{"blockedItemID":"work.s"}})"},
        {Stage::workingOnUnblockingTask(WorkItemID("work.a")), R"({"workingOnUnblockingTask":{"itemID":"work.a"}})"},
        {Stage::needsUnblockConfirmation(WorkItemID("work.a"), WorkItemID("work.s")),
         R"({"needsUnblockConfirmation":{"blockedItemID":"work.s","itemID":"work.a"}})"},
        {Stage::readyToGraduate(), R"({"readyToGraduate":{}})"},
        {Stage::unavailable(Reason::unsupportedVersion(2)), R"({"unavailable":{"reason":{"unsupportedVersion":{"_0":2}}}})"},
        {Stage::unavailable(Reason::incompleteSeed()), R"({"unavailable":{"reason":{"incompleteSeed":{}}}})"},
        {Stage::unavailable(Reason::inconsistentState()), R"({"unavailable":{"reason":{"inconsistentState":{}}}})"},
    };
    // The same literal is used for writing and reading, so a matching mistake in both directions
    // cannot hide as it could in a plain round trip.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(testing::canonicalJSON(c.stage), c.json);
        EXPECT_EQ(json::decodeText<Stage>(c.json), c.stage);
    }
}

TEST(IntroductionJourneyJson, PresentationAndActions) {
    IntroductionJourneyPresentation card{"H", "D", "Show task", IntroductionJourneyAction::showTask(WorkItemID("w"))};
    EXPECT_EQ(testing::canonicalJSON(card),
              R"({"detail":"D","heading":"H","primaryAction":{"showTask":{"_0":"w"}},"primaryTitle":"Show task"})");
    EXPECT_EQ(testing::roundTrip(card), card);
    EXPECT_EQ(testing::canonicalJSON(IntroductionJourneyAction::openHeadsUp()), R"({"openHeadsUp":{}})");
    EXPECT_EQ(testing::canonicalJSON(IntroductionJourneyAction::createProject()), R"({"createProject":{}})");
    EXPECT_EQ(json::decodeText<IntroductionJourneyAction>(R"({"createProject":{}})"),
              IntroductionJourneyAction::createProject());
    // The text leaves out primaryTitle, which is required, so the presentation is refused.
    EXPECT_FALSE(testing::decodingFailure<IntroductionJourneyPresentation>(
                     R"({"heading":"H","detail":"D","primaryAction":{"openHeadsUp":{}}})")
                     .empty());
}

TEST(IntroductionJourneyJson, ReadersAcceptOnlyOneCaseKeyWithAnObjectPayload) {
    // Unknown keys are not counted, whatever their value, so one known key beside somethingElse is
    // still a single case.
    EXPECT_EQ(json::decodeText<Stage>(R"({"readyToGraduate":{},"somethingElse":1})"), Stage::readyToGraduate());

    const std::string manyOrNone = "Invalid number of keys found, expected one.";
    EXPECT_EQ(testing::decodingFailure<Stage>(R"({"readyToGraduate":{},"unavailable":{}})"), manyOrNone);
    // A lone unknown key counts as no case and fails with the same message as an empty object.
    EXPECT_EQ(testing::decodingFailure<Stage>(R"({"other":{}})"), manyOrNone);
    EXPECT_EQ(testing::decodingFailure<Stage>(R"({})"), manyOrNone);

    // Each text has one valid stage key but a bad payload: a string or list where an object
    // belongs, a labelled or unlabelled value left out, or a number used as an identifier.
    // Failures inside the nested reason must reach the outer reader.
    for (const char* bad : {R"({"readyToGraduate":"yes"})", R"({"needsUnblockingTask":{}})",
                            R"({"needsUnblockConfirmation":{"itemID":"a"}})", R"({"workingOnUnblockingTask":{"itemID":3}})",
                            R"({"unavailable":{"reason":{"unsupportedVersion":{}}}})",
                            R"({"unavailable":{"reason":{"incompleteSeed":[]}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(testing::decodingFailure<Stage>(bad).empty());
    }
    EXPECT_FALSE(testing::decodingFailure<IntroductionJourneyAction>(R"({"showTask":{}})").empty());
    // Even a case without values needs an object as its payload; null is not taken as empty.
    EXPECT_FALSE(testing::decodingFailure<IntroductionJourneyAction>(R"({"openHeadsUp":null})").empty());
}

}  // namespace introduction_journey_json_tests
}  // namespace dovede
