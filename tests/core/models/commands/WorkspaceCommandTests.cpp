/*
 * Holds WorkspaceCommand to its JSON form by sending commands through encode and decode and
 * comparing values, exact text and errors. Sample commands from the support code stand in for the
 * whole set of cases, so the round trip, inequality and kind tests loop over them rather than
 * naming cases. Decoding returns either a command or an error with a kind, a coding path and a
 * description, and the failure tests check these parts. The last test ties the separate kind
 * enumeration to the keys that encoding writes, so a case, its key and its kind have to change
 * together.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "support/CommandEventSamples.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace workspace_command_tests {

using C = WorkspaceCommand;
using json::DecodingError;
namespace samples = testing::samples;

TEST(WorkspaceCommand, EveryCaseRoundTripsThroughJSONEqualWithTheSameHash) {
    const auto commands = samples::everyCommand();
    std::set<std::size_t> positions;
    // The set drops repeated indices, so two samples of one case cannot hide that another case has
    // none. Comparing the number of samples alone would miss that.
    for (const auto& command : commands) positions.insert(command.value.index());
    ASSERT_EQ(positions.size(), C::caseCount) << "every case needs a sample";

    for (const auto& command : commands) {
        SCOPED_TRACE(json::canonical(json::encode(command)));
        const WorkspaceCommand decoded = testing::roundTrip(command);
        EXPECT_EQ(decoded, command);
        // Equal commands must hash equally, or a hashed container could fail to find a command
        // that was decoded from its own JSON.
        EXPECT_EQ(decoded.hashValue(), command.hashValue());
        // Every sample is expected to carry the same command ID, so id() has to reach it whichever
        // case is held.
        EXPECT_EQ(decoded.id(), samples::commandID());
    }
}

// An absent optional is left out of the JSON altogether. Empty strings, empty lists and a duration
// of 0 are values, not absences, and must come back as they were.
TEST(WorkspaceCommand, CasesWithEveryOptionalFieldAbsentRoundTripEqual) {
    const auto id = samples::commandID();
    const std::vector<WorkspaceCommand> commands{
        C::CreateWorkItemWithBlocker{id, "T", "S", WorkStatus::blocked, "", BlockerKind::dependency, "R", std::nullopt},
        C::CreateWorkItemInLaneWithBlocker{id, "T", "S", WorkLane::backlog, "", BlockerKind::review, std::nullopt, "W"},
        C::UpdateBlocker{id, samples::item(), BlockerKind::decision, "R", std::nullopt},
        C::UpdateBlockerFields{id, samples::item(), BlockerKind::meeting, std::nullopt, ""},
        C::UpsertPerson{id, std::nullopt, "Ann", "Lead", std::nullopt},
        C::UpsertMeeting{id, std::nullopt, "M", MeetingMomentumEffect::neutral, {}, samples::at(), 0, ""},
        C::CreateAssumption{id, "A", "", std::nullopt, {}, std::nullopt, {}, std::nullopt},
        C::ChallengeAssumption{id, AssumptionID("a"), ChallengeType::coordination, std::nullopt, "R"},
        C::CommentOnAssumption{id, AssumptionID("a"), std::nullopt, "C"},
        C::EscalateAssumption{id, AssumptionID("a"), std::nullopt, "N"},
        C::ResolveAssumption{id, AssumptionID("a"), std::nullopt, AssumptionResolutionOutcome::kept, "N"},
        C::ExpireAssumption{id, AssumptionID("a"), std::nullopt, "N"},
    };
    for (const auto& command : commands) {
        const std::string text = json::canonical(json::encode(command));
        SCOPED_TRACE(text);
        // This searches the whole text, values included, so the commands above must not contain
        // the word "null" in their own strings.
        EXPECT_EQ(text.find("null"), std::string::npos);
        EXPECT_EQ(testing::roundTrip(command), command);
    }
}

TEST(WorkspaceCommand, WritesEachCaseAsOneMemberHoldingItsLabelledFields) {
    const auto id = samples::commandID();
    struct Case {
        WorkspaceCommand command;
        const char* json;
    };
    // Members are expected in alphabetical order, not in the order of the struct's fields: the
    // full UpsertPerson writes commandID, email, name, personID, role. The shorter one, with two
    // fields absent, keeps only commandID, name and role, and its empty role is still written as
    // "". A person blocker nests displayName and id under "person", while a text blocker puts its
    // string under "_0". The duration of -5 shows that encoding passes a negative number through
    // unchanged.
    const Case cases[] = {
        {C::ClearCompletedWorkItems{id}, R"({"clearCompletedWorkItems":{"commandID":"command.1"}})"},
        {C::UpsertPerson{id, std::nullopt, "Ann", "", std::nullopt},
         R"({"upsertPerson":{"commandID":"command.1","name":"Ann","role":""}})"},
        {C::UpsertPerson{id, samples::person(), "Ann", "Lead", std::string("a@b.c")},
         R"({"upsertPerson":{"commandID":"command.1","email":"a@b.c","name":"Ann","personID":"person.1","role":"Lead"}})"},
        {C::CreateAssumption{id, "A", "D", std::nullopt, {}, std::nullopt, {samples::person()}, std::nullopt},
         R"({"createAssumption":{"affectedPersonIDs":["person.1"],"commandID":"command.1","description":"D","linkedWorkItemIDs":[],"title":"A"}})"},
        {C::MoveItemToLane{id, samples::item(), WorkLane::inProgress},
         R"({"moveItemToLane":{"commandID":"command.1","itemID":"work.1","lane":"inProgress"}})"},
        {C::CreateWorkItemInLane{id, "T", "S", WorkLane::done, "R"},
         R"({"createWorkItemInLane":{"commandID":"command.1","lane":"done","suggestedRecovery":"R","summary":"S","title":"T"}})"},
        {C::CreateWorkItemInLaneWithBlocker{id, "T", "", WorkLane::backlog, "", BlockerKind::meeting,
                                            BlockerWho::person(samples::person(), "Ann"), "W"},
         R"({"createWorkItemInLaneWithBlocker":{"blockerKind":"meeting","blockerWhat":"W","blockerWho":{"person":{"displayName":"Ann","id":"person.1"}},"commandID":"command.1","lane":"backlog","suggestedRecovery":"","summary":"","title":"T"}})"},
        {C::UpdateBlockerFields{id, samples::item(), BlockerKind::review, BlockerWho::text("Legal"), ""},
         R"({"updateBlockerFields":{"commandID":"command.1","itemID":"work.1","kind":"review","what":"","who":{"text":{"_0":"Legal"}}}})"},
        {C::UpsertMeeting{id, std::nullopt, "M", MeetingMomentumEffect::causingDrag, {samples::item()}, samples::at(),
                          -5, "S"},
         R"({"upsertMeeting":{"commandID":"command.1","durationMinutes":-5,"effect":"causingDrag","relatedItemIDs":["work.1"],"startsAt":"2026-05-22T12:00:00Z","summary":"S","title":"M"}})"},
        {C::DeleteWorkItems{id, {}}, R"({"deleteWorkItems":{"commandID":"command.1","itemIDs":[]}})"},
        {C::ResolveAssumption{id, AssumptionID("a"), samples::person(), AssumptionResolutionOutcome::stopped, "N"},
         R"({"resolveAssumption":{"actorID":"person.1","assumptionID":"a","commandID":"command.1","note":"N","outcome":"stopped"}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::canonicalJSON(c.command), c.json);
    }
}

TEST(WorkspaceCommand, ReadingCountsOnlyMembersNamedAfterACase) {
    const std::string invalid = "Invalid number of keys found, expected one.";
    // The number of members named after a case is 0 for the empty object, the unknown name and the
    // miscapitalised MoveItem, and 2 for the third text. Anything but 1 gives the same error,
    // whose path is empty because the fault lies with the outermost object.
    for (const char* text : {R"({})", R"({"unknownCommand":{"commandID":"c"}})",
                             R"({"moveItem":{"commandID":"c","itemID":"w","status":"backlog"},"clearBlocker":{"commandID":"c","itemID":"w"}})",
                             R"({"MoveItem":{"commandID":"c","itemID":"w","status":"backlog"}})"}) {
        SCOPED_TRACE(text);
        const auto decoded = json::decodeText<WorkspaceCommand>(text);
        // Stops the test here, since the next lines read error(), which has no meaning on a
        // successful decode.
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, DecodingError::Kind::typeMismatch);
        EXPECT_EQ(decoded.error().description, invalid);
        EXPECT_EQ(decoded.error().codingPath, "");
    }

    // One member names a case, so "version" beside it does not raise the count, and "note" inside
    // it is ignored as an unknown field.
    const auto withExtra = json::decodeText<WorkspaceCommand>(
        R"({"moveItem":{"commandID":"c","itemID":"w","status":"backlog","note":1},"version":2})");
    ASSERT_TRUE(withExtra);
    EXPECT_EQ(*withExtra, WorkspaceCommand(C::MoveItem{WorkspaceCommandID("c"), WorkItemID("w"), WorkStatus::backlog}));
}

TEST(WorkspaceCommand, FieldFailuresNameTheFieldAndTheFirstFailureWins) {
    struct Case {
        const char* text;
        DecodingError::Kind kind;
        const char* path;
    };
    // A missing field is reported at the object that lacks it, a null or wrongly typed one at the
    // field itself: ItemID leaves itemID missing and gives "clearBlocker", but a null itemID gives
    // "clearBlocker.itemID". List positions count from zero, so the 1 after "w" is itemIDs[1]. The
    // moveItem with three bad fields reports only commandID, so the order in which fields are read
    // is part of what callers see.
    const Case cases[] = {
        {R"({"updateBlocker":{"commandID":"c","itemID":"w","kind":"review"}})", DecodingError::Kind::keyNotFound,
         "updateBlocker"},
        {R"({"clearBlocker":{"commandID":"c","ItemID":"w"}})", DecodingError::Kind::keyNotFound, "clearBlocker"},
        {R"({"clearBlocker":{"commandID":"c","itemID":null}})", DecodingError::Kind::valueNotFound,
         "clearBlocker.itemID"},
        {R"({"moveItem":{"commandID":"c","itemID":"w","status":"Done"}})", DecodingError::Kind::dataCorrupted,
         "moveItem.status"},
        {R"({"moveItem":{"commandID":7,"itemID":3,"status":"Done"}})", DecodingError::Kind::typeMismatch,
         "moveItem.commandID"},
        {R"({"upsertMeeting":{"commandID":"c","title":"M","effect":"neutral","relatedItemIDs":[],"startsAt":"2026-05-22T12:00:00Z","durationMinutes":"45","summary":""}})",
         DecodingError::Kind::typeMismatch, "upsertMeeting.durationMinutes"},
        {R"({"deleteWorkItems":{"commandID":"c","itemIDs":["w",1]}})", DecodingError::Kind::typeMismatch,
         "deleteWorkItems.itemIDs[1]"},
        {R"({"clearBlocker":"w"})", DecodingError::Kind::typeMismatch, "clearBlocker"},
        {R"(["clearBlocker"])", DecodingError::Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = json::decodeText<WorkspaceCommand>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().codingPath, c.path);
    }
    // The path of a missing field ends at "updateBlocker", so the description is what names the
    // field. The absent ownerID is optional and causes no failure.
    EXPECT_EQ(testing::decodingFailure<WorkspaceCommand>(
                  R"({"updateBlocker":{"commandID":"c","itemID":"w","kind":"review"}})"),
              R"(No value associated with key "reason".)");
}

TEST(WorkspaceCommand, NullOptionalsReadAsAbsentAndUnknownFieldsAreIgnored) {
    // ownerID is null and OwnerID holds "p". Field names match by exact case, so the owner must
    // come out absent; a looser match would yield "p".
    const auto decoded = json::decodeText<WorkspaceCommand>(
        R"({"updateBlocker":{"commandID":"c","itemID":"w","kind":"review","reason":"R","ownerID":null,"OwnerID":"p"}})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, WorkspaceCommand(C::UpdateBlocker{WorkspaceCommandID("c"), WorkItemID("w"), BlockerKind::review,
                                                          "R", std::nullopt}));
}

TEST(WorkspaceCommand, EqualityNeedsTheSameCaseAndEqualFields) {
    const auto id = samples::commandID();
    // Both commands hold the same ID and item, so only the case tells them apart.
    const WorkspaceCommand claim = C::ClaimWorkItem{id, samples::item()};
    const WorkspaceCommand release = C::ReleaseWorkItem{id, samples::item()};
    EXPECT_NE(claim, release);
    EXPECT_NE(WorkspaceCommand(C::MoveItem{id, samples::item(), WorkStatus::backlog}),
              WorkspaceCommand(C::MoveItem{WorkspaceCommandID("command.2"), samples::item(), WorkStatus::backlog}));
    // An absent email and an empty one are different values, in line with the JSON, which omits
    // the first and writes the second as "".
    EXPECT_NE(WorkspaceCommand(C::UpsertPerson{id, std::nullopt, "Ann", "", std::nullopt}),
              WorkspaceCommand(C::UpsertPerson{id, std::nullopt, "Ann", "", std::string()}));

    const auto commands = samples::everyCommand();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a command with itself. Three samples
        // would give the pairs 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < commands.size(); ++j) EXPECT_NE(commands[i], commands[j]);
    }
}

TEST(WorkspaceCommandKind, MatchesTheCaseNameAndKeepsItsOwnOrder) {
    EXPECT_EQ(fromRawValue<WorkspaceCommandKind>("moveItem"), WorkspaceCommandKind::moveItem);
    EXPECT_EQ(fromRawValue<WorkspaceCommandKind>("MoveItem"), std::nullopt);

    const auto kinds = allCases<WorkspaceCommandKind>();
    // Guards the indexing below, where 35 is the last valid position of 36.
    ASSERT_EQ(kinds.size(), 36u);
    // These positions fix the order of the kinds, so a kind inserted before one of them shifts it
    // and fails here. Renaming without reordering is caught by the loop further down instead.
    EXPECT_EQ(kinds[3], WorkspaceCommandKind::deleteCompletedWorkItem);
    EXPECT_EQ(kinds[4], WorkspaceCommandKind::createWorkItemWithBlocker);
    EXPECT_EQ(kinds[5], WorkspaceCommandKind::createWorkItemInLaneWithBlocker);
    EXPECT_EQ(kinds[35], WorkspaceCommandKind::expireAssumption);

    // The kind of every command is the kind named like its JSON key.
    for (const auto& command : samples::everyCommand()) {
        // The key is copied into a string because the encoded object is a temporary that is gone
        // at the end of this statement; a reference into it would dangle.
        const std::string key = json::encode(command).begin().key();
        EXPECT_EQ(rawValue(command.kind()), key);
    }
    // Only the ID is given, which shows that the kind follows from the case held and not from what
    // its other fields contain.
    const WorkspaceCommand withBlocker = C::CreateWorkItemWithBlocker{samples::commandID()};
    EXPECT_EQ(withBlocker.kind(), WorkspaceCommandKind::createWorkItemWithBlocker);
}

}  // namespace workspace_command_tests
}  // namespace dovede
