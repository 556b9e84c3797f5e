// The entries that build validation inputs: the one minting of a command's context,
// `validate` in a context derived from the command, and the introduction seed's gate.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ReducerFixtures.hpp"
#include "support/CatalogFixtures.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"

namespace dovede {
namespace workspace_reducer_entry_tests {

using namespace reducer_fixtures;
namespace reducer = WorkspaceReducer;

// With no context passed in, identifiers have to come from the command alone. The first event is
// "event." plus the command's identifier and each later one adds its zero-based position, so
// command.x gives event.command.x and then event.command.x.1.
TEST(WorkspaceReducerEntryTest, ValidateStampsTheReferenceTimeAndDerivesEventIdentifiers) {
    const Command decide = Command::MarkDecisionNeeded{.commandID = cmd("command.x"), .itemID = wid("work.d"),
                                                       .reason = "Pick"};
    const auto events = reducer::validate(decide, project());
    ASSERT_TRUE(events.has_value());
    // Fatal, because the next lines index both events.
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0].id(), eid("event.command.x"));
    EXPECT_EQ((*events)[1].id(), eid("event.command.x.1"));

    // Three events: both blocker clears, then the deletion.
    const Command finish = Command::DeleteWorkItems{.commandID = cmd("command.y"),
                                                    .itemIDs = {wid("work.b"), wid("work.d")}};
    const auto deleted = reducer::validate(finish, project());
    ASSERT_TRUE(deleted.has_value());
    // Deleting two tasks gives one deletion event, not one for each task, so the total is 2 + 1 =
    // 3.
    ASSERT_EQ(deleted->size(), 3u);
    // The suffix is the index and not a count: the third event ends in .2.
    EXPECT_EQ((*deleted)[2].id(), eid("event.command.y.2"));
    for (const auto& event : *deleted) EXPECT_EQ(event.occurredAt(), SampleWorkspaceFactory::referenceNow);
}

// A single counter runs across all kinds of identifier, so the number in each one shows when it
// was drawn. An attachment draws event.1, then attachment.2, then attachment-blob.3; an extra or
// reordered draw would shift the numbers and fail the case.
TEST(WorkspaceReducerEntryTest, MintedContextDrawsTheEventsThenWhatTheKindCreates) {
    const Instant at = now();
    struct Case {
        const char* name;
        Command command;
        // Depends on the snapshot as well as the kind, since a blocker to clear adds an event. The
        // counts here hold for project().
        std::size_t events;
        // What the context carries besides the events, as "kind=identifier" in field order.
        std::vector<std::string> minted;
    };
    // The two person cases differ only in this identifier: a given one is used and nothing is
    // drawn, while an absent one makes the context carry person.2.
    auto person = [](std::optional<PersonID> id) {
        return Command{Command::UpsertPerson{.commandID = cmd(), .personID = std::move(id), .name = "Lin", .role = "",
                                             .email = std::nullopt}};
    };
    // The decision case needs two event identifiers yet creates no record, so its list of minted
    // identifiers stays empty.
    const std::vector<Case> cases = {
        {"attachment", Command::AddAttachment{cmd(), wid("work.a"), TaskAttachment{}}, 1,
         {"attachment=attachment.2", "attachment-blob=attachment-blob.3"}},
        {"known person", person(pid("person.ann")), 1, {}},
        {"new person", person(std::nullopt), 1, {"person=person.2"}},
        {"create", Command::CreateWorkItem{cmd(), "T", "", WorkStatus::backlog, ""}, 1, {"work=work.2"}},
        {"decision", Command::MarkDecisionNeeded{.commandID = cmd(), .itemID = wid("work.d"), .reason = "Pick"}, 2, {}},
        {"challenge", Command::ChallengeAssumption{cmd(), aid("assumption.op"), ChallengeType::soft, std::nullopt, "No"},
         1, {"challenge=challenge.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new generator for each case restarts the count at 1. A shared one would make the
        // expected numbers depend on the order of the table.
        testing::ScriptedIDGenerator ids;
        const auto context = reducer::mintedContext(c.command, project(), at, ids);
        EXPECT_EQ(context.now, at);
        // Fatal, since front() on an empty list is undefined.
        ASSERT_EQ(context.eventIDs.size(), c.events);
        EXPECT_EQ(context.eventIDs.front(), eid("event.1"));
        // Gathers each optional identifier that is set, so an unexpected one fails the comparison
        // just as a missing one does. The expected lists must follow the order of these checks.
        std::vector<std::string> minted;
        if (context.workItemID) minted.push_back("work=" + context.workItemID->rawValue);
        if (context.personID) minted.push_back("person=" + context.personID->rawValue);
        if (context.meetingID) minted.push_back("meeting=" + context.meetingID->rawValue);
        if (context.assumptionID) minted.push_back("assumption=" + context.assumptionID->rawValue);
        if (context.challengeID) minted.push_back("challenge=" + context.challengeID->rawValue);
        if (context.threadEntryID) minted.push_back("thread=" + context.threadEntryID->rawValue);
        if (context.attachmentID) minted.push_back("attachment=" + context.attachmentID->rawValue);
        if (context.attachmentBlobID) minted.push_back("attachment-blob=" + context.attachmentBlobID->rawValue);
        EXPECT_EQ(minted, c.minted);
    }
}

// A record's identifier is the given one if the command names it, otherwise the kind's prefix plus
// the command's identifier. No generator or clock is involved, which is what lets a repeated call
// return equal events.
TEST(WorkspaceReducerEntryTest, ValidateIsPureAndDerivesWhatTheKindCreates) {
    const Command named = Command::UpsertPerson{.commandID = cmd(), .personID = pid("person.ann"), .name = "Ann",
                                                .role = "", .email = std::nullopt};
    const auto kept = reducer::validate(named, project());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->front().getIf<Event::PersonUpserted>()->person.id, pid("person.ann"));

    const Command unnamed = Command::UpsertPerson{.commandID = cmd("command.u"), .personID = std::nullopt,
                                                  .name = "Cy", .role = "", .email = std::nullopt};
    // With no person named, "person." is put before command.u.
    const auto minted = reducer::validate(unnamed, project());
    ASSERT_TRUE(minted.has_value());
    EXPECT_EQ(minted->front().getIf<Event::PersonUpserted>()->person.id, pid("person.command.u"));

    const Command create = Command::CreateWorkItem{.commandID = cmd("command.c"), .title = "T", .summary = "",
                                                   .status = WorkStatus::backlog, .suggestedRecovery = ""};
    const auto createdEvents = reducer::validate(create, project());
    ASSERT_TRUE(createdEvents.has_value());
    // Refers into createdEvents, which has to stay alive and unchanged while item is used.
    const auto& item = createdEvents->front().getIf<Event::WorkItemCreated>()->item;
    EXPECT_EQ(item.id, wid("work.command.c"));
    EXPECT_EQ(item.updatedAt, SampleWorkspaceFactory::referenceNow);
    // The same inputs give the same events.
    EXPECT_EQ(reducer::validate(create, project()), createdEvents);

    const Command challenge = Command::ChallengeAssumption{.commandID = cmd("command.h"),
                                                           .assumptionID = aid("assumption.op"),
                                                           .type = ChallengeType::soft, .actorID = std::nullopt,
                                                           .reason = "No"};
    // The challenge identifier is read from the event because reducing it changes only the
    // assumption's state, which holds the type but not the identifier.
    const auto challenged = reducer::validate(challenge, project());
    ASSERT_TRUE(challenged.has_value());
    EXPECT_EQ(challenged->front().getIf<Event::AssumptionChallenged>()->challengeID.rawValue, "challenge.command.h");
}

// The same move is judged twice, first against a project without work.zz and then against a
// history that already holds the command's identifier. Only the first is an error.
TEST(WorkspaceReducerEntryTest, ValidateReportsTheCommandsRefusal) {
    const Command move = Command::MoveItem{.commandID = cmd(), .itemID = wid("work.zz"), .status = WorkStatus::backlog};
    const auto refused = reducer::validate(move, project());
    ASSERT_FALSE(refused.has_value());
    // The pointer is null when the refusal is of another kind, such as an agent task error, so it
    // is checked before it is read.
    ASSERT_NE(refused.error().commandError(), nullptr);
    EXPECT_EQ(refused.error().commandError()->errorDescription(), "Work item not found: work.zz.");

    // Once applied, the same command yields nothing, whatever it is.
    const auto applied = reducer::validate(move, reducer::replay({Event::ItemMoved{
                                                     .id = eid("x"), .commandID = cmd(), .at = now(),
                                                     .itemID = wid("work.zz"), .status = WorkStatus::backlog}}));
    // An empty list is a success. The replayed history already records the command, and that is
    // found before the missing task can be refused.
    ASSERT_TRUE(applied.has_value());
    EXPECT_TRUE(applied->empty());
}

// validateBase knows only the plain rules, while validate also adapts or refuses the result for a
// task with agent work. Running both on one snapshot shows what the policy changes.
TEST(WorkspaceReducerEntryTest, ValidateAppliesTheAgentTaskPolicy) {
    auto snapshot = project();
    enrolAgent(snapshot, "work.b");
    // The move's blocker clear is withheld for a task with agent work.
    const Command move = Command::MoveItem{.commandID = cmd("command.m"), .itemID = wid("work.b"),
                                           .status = WorkStatus::inMotion};
    // The base rules give the move and the blocker clear, hence a context with two identifiers.
    const auto base = reducer::validateBase(move, snapshot, context(2));
    ASSERT_TRUE(base.has_value());
    EXPECT_EQ(base->size(), 2u);
    const auto adapted = reducer::validate(move, snapshot);
    ASSERT_TRUE(adapted.has_value());
    // Only the move is left. The reducer agrees with this: for a task with agent work, ItemMoved
    // leaves the blocker in place.
    ASSERT_EQ(adapted->size(), 1u);
    EXPECT_TRUE(adapted->front().is<Event::ItemMoved>());

    const Command hold = Command::MoveItem{.commandID = cmd("command.h"), .itemID = wid("work.b"),
                                           .status = WorkStatus::waiting};
    // Waiting is not among the three statuses the message allows, so the whole command is refused
    // instead of being trimmed as the move above was.
    const auto refused = reducer::validate(hold, snapshot);
    ASSERT_FALSE(refused.has_value());
    ASSERT_NE(refused.error().agentTaskError(), nullptr);
    EXPECT_EQ(*refused.error().agentTaskError(),
              AgentTaskValidationError::invalidValue("Use Backlog, In Progress or Done for agent work."));
}

// The order of the gate's checks matters: a seed already in the history is accepted silently
// before the project is tested for being empty. Otherwise sending the seed twice would be refused,
// because the first one filled the project.
TEST(WorkspaceReducerEntryTest, IntroductionSeedOnlyIntoAnEmptyProject) {
    const IntroductionSeedCommand seed{.commandID = IntroductionWorkspaceFactory::version1CommandID,
                                       .viewerDisplayName = "Ann",
                                       .viewerEmail = "ann@example.com",
                                       .version = 1};
    const auto events = reducer::validateIntroductionSeed(seed, WorkspaceSnapshot::empty(), now());
    ASSERT_TRUE(events.has_value()) << refusal(events);
    // The factory is called with the same arguments and time, so the gate must pass its events on
    // unchanged.
    EXPECT_EQ(*events, IntroductionWorkspaceFactory::events(seed.commandID, "Ann", "ann@example.com", 1, now()).value());

    const auto seeded = reducer::replay(*events);
    // This project is no longer empty, but its history holds the seed's command, so the answer is
    // an empty list and not a refusal.
    EXPECT_TRUE(reducer::validateIntroductionSeed(seed, seeded, now()).value().empty());

    // Also filled, but by other commands, so here the rule about an empty project applies.
    EXPECT_EQ(refusal(reducer::validateIntroductionSeed(seed, project(), now())),
              "Start Here can only be prepared in an empty project.");

    // Only the version differs and the snapshot is empty, which leaves the version as the one
    // ground for refusal.
    auto unsupported = seed;
    unsupported.version = 2;
    EXPECT_EQ(refusal(reducer::validateIntroductionSeed(unsupported, WorkspaceSnapshot::empty(), now())),
              "Start Here version 2 is not supported by this app.");
}

}  // namespace workspace_reducer_entry_tests
}  // namespace dovede
