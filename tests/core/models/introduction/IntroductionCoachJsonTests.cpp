/*
 * Checks the JSON form of the introduction coach: its unions, its steps and the bundle that
 * carries stage, presentation and steps together. A union value is written as an object with one
 * key naming the case, and an unlabelled payload sits under _0. The step built by one helper is
 * reused for the bundle, so both levels are tested with the same well-filled data.
 */
#include <gtest/gtest.h>

#include "core/json/JsonCoding.hpp"
#include "core/models/introduction/IntroductionCoachStepJson.hpp"
#include "core/models/introduction/IntroductionCoachUnionsJson.hpp"
#include "core/models/introduction/IntroductionWireProjectionJson.hpp"
#include "core/models/introduction/IntroductionJourneyActionJson.hpp"
#include "core/models/shell/NavigationSectionJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace introduction_coach_json_tests {

using Target = IntroductionCoachTarget;
using Action = IntroductionCoachAction;
using Match = IntroductionCoachSectionMatch;

// Expected texts are compared as strings, so a renamed case or payload key fails here even if a
// round trip would still succeed.
TEST(IntroductionCoachJson, UnionsAsOneKeyObjects) {
    const WorkItemID story{"work.introduction.send-to-print"};
    EXPECT_EQ(testing::canonicalJSON(Match::any()), R"({"any":{}})");
    EXPECT_EQ(testing::canonicalJSON(Match::only({NavigationSection::headsUp})), R"({"only":{"_0":["headsUp"]}})");
    EXPECT_EQ(testing::canonicalJSON(Target::requestContext(story)),
              R"({"requestContext":{"_0":"work.introduction.send-to-print"}})");
    EXPECT_EQ(testing::canonicalJSON(Target::nothing()), R"({"nothing":{}})");
    EXPECT_EQ(testing::canonicalJSON(Action::advance()), R"({"advance":{}})");
    EXPECT_EQ(testing::canonicalJSON(Action::journey(IntroductionJourneyAction::showTask(story))),
              R"({"journey":{"_0":{"showTask":{"_0":"work.introduction.send-to-print"}}}})");
    // Walks the enum's own case table, so a newly listed kind is covered without editing the test.
    // An item is attached only where carriesItem says the kind takes one; the other kinds get an
    // empty optional.
    for (const auto& kind : EnumTraits<Target::Kind>::cases) {
        SCOPED_TRACE(kind.raw);
        const Target target{kind.value, Target::carriesItem(kind.value) ? std::optional(story) : std::nullopt};
        EXPECT_EQ(testing::roundTrip(target), target);
    }
    // Sections are a set: order and repeats do not matter when reading.
    EXPECT_EQ(json::decodeText<Match>(R"({"except":{"_0":["work","headsUp","work"]}})"),
              Match::except({NavigationSection::headsUp, NavigationSection::work}));
}

// Exactly one known case key is required. Two known keys and a lone unknown key give the same
// message, while an unknown key beside a known one is ignored, so back with note still reads as
// back.
TEST(IntroductionCoachJson, UnionReadersRefuseWhatIsNotOneCase) {
    const std::string manyOrNone = "Invalid number of keys found, expected one.";
    EXPECT_EQ(testing::decodingFailure<Action>(R"({"advance":{},"back":{}})"), manyOrNone);
    EXPECT_EQ(testing::decodingFailure<Target>(R"({"note":{}})"), manyOrNone);
    EXPECT_EQ(json::decodeText<Action>(R"({"back":{},"note":1})"), Action::back());
    for (const char* bad : {R"({"clearBlocker":{}})", R"({"advance":true})", R"({"journey":{"_0":{}}})",
                            R"({"only":{"_0":["elsewhere"]}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(testing::decodingFailure<Action>(bad).empty() && testing::decodingFailure<Match>(bad).empty());
    }
    // This target kind needs an item, so an empty payload object is refused instead of yielding a
    // target without one.
    EXPECT_FALSE(testing::decodingFailure<Target>(R"({"requestActions":{}})").empty());
}

// Builds a step with its optional parts filled in, among them the run, ordinal, both actions and
// the card. The sections are listed out of order on purpose of no consequence to equality, since
// they form a set.
IntroductionCoachStep fullStep() {
    IntroductionCoachStep step;
    step.run = IntroductionCoachRun::headsUp;
    step.ordinal = 1;
    step.precondition = {Match::only({NavigationSection::work, NavigationSection::settings, NavigationSection::headsUp}),
                         true, false};
    step.heading = "H";
    step.detail = "D";
    step.primaryTitle = "Go";
    step.primaryAction = Action::clearBlocker(WorkItemID("work.s"));
    step.backAction = Action::back();
    step.target = Target::clearBlockerControl(WorkItemID("work.s"));
    // The last card field stays empty, so the round trip also covers an absent value inside a card
    // that is present.
    step.card = IntroductionCoachCard{"EYEBROW", {{1, "T", "d"}, {2, "U", "e"}}, "note", "soon", std::nullopt};
    return step;
}

TEST(IntroductionCoachJson, StepsWriteOnlyWhatIsPresentAndReadBackEqual) {
    EXPECT_EQ(testing::roundTrip(fullStep()), fullStep());

    // Leaves run, ordinal, title, actions and card at their defaults. None of them may appear in
    // the text below, and neither may the two empty flags inside the precondition, which leaves
    // requires with only its sections.
    IntroductionCoachStep bare;
    bare.precondition = {Match::any(), std::nullopt, std::nullopt};
    bare.heading = "H";
    bare.detail = "D";
    bare.target = Target::nothing();
    EXPECT_EQ(testing::canonicalJSON(bare),
              R"({"detail":"D","heading":"H","requires":{"sections":{"any":{}}},"target":{"nothing":{}}})");
    // Explicit nulls for run and ordinal read the same as leaving the keys out.
    EXPECT_EQ(json::decodeText<IntroductionCoachStep>(
                  R"({"run":null,"ordinal":null,"detail":"D","heading":"H","requires":{"sections":{"any":{}}},"target":{"nothing":{}}})"),
              bare);

    // A run differing only in letter case is no run.
    EXPECT_FALSE(testing::decodingFailure<IntroductionCoachStep>(
                     R"({"run":"HeadsUp","detail":"D","heading":"H","requires":{"sections":{"any":{}}},"target":{"nothing":{}}})")
                     .empty());
    // Unlike run and ordinal, the target is required, so a step without it is refused.
    EXPECT_FALSE(testing::decodingFailure<IntroductionCoachStep>(
                     R"({"detail":"D","heading":"H","requires":{"sections":{"any":{}}}})")
                     .empty());
    EXPECT_FALSE(testing::decodingFailure<IntroductionCoachCard>(R"({"eyebrow":"E","steps":[],"note":null})").empty());
}

TEST(IntroductionCoachJson, WireBundleReadsBackEqual) {
    IntroductionWireProjection bundle{IntroductionJourneyStage::readyToGraduate(),
                                      {"You closed the loop", "D", "Create your project",
                                       IntroductionJourneyAction::createProject()},
                                      {fullStep()}};
    EXPECT_EQ(testing::roundTrip(bundle), bundle);
    // With stage and coach alone the presentation is absent, and the reader rejects the bundle
    // even though an empty coach list is given.
    EXPECT_FALSE(testing::decodingFailure<IntroductionWireProjection>(
                     R"({"stage":{"readyToGraduate":{}},"coach":[]})")
                     .empty());
}

}  // namespace introduction_coach_json_tests
}  // namespace dovede
