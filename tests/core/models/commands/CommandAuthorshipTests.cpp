/*
 * Checks which commands carry the person who wrote them and that this person can be read and
 * replaced. The same assumption commands are built without a writer, by Ann and by Bob, and
 * compared index by index, so a rewrite to Bob must equal the command built for Bob. Commands that
 * name people in other roles must come back untouched.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/commands/CommandAuthorship.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"

namespace dovede {
namespace command_authorship_tests {

using C = WorkspaceCommand;

const AssumptionID about("assumption.1");
const WorkspaceCommandID id("command.1");

// Every command that keeps its writer, naming `writer`.
std::vector<WorkspaceCommand> writtenCommands(const std::optional<PersonID>& writer) {
    // The order and all the other fields are the same on each call; the tests pair the lists by
    // index and depend on that.
    return {
        C::CreateAssumption{id, "The hall has power", "", writer, {}, std::nullopt, {}, std::nullopt},
        C::ChallengeAssumption{id, about, ChallengeType::hard, writer, "Ask the hall"},
        C::CommentOnAssumption{id, about, writer, "The caretaker knows"},
        C::EscalateAssumption{id, about, writer, "Meet the caretaker"},
        C::ResolveAssumption{id, about, writer, AssumptionResolutionOutcome::stopped, "No power"},
        C::ExpireAssumption{id, about, writer, ""},
    };
}

TEST(CommandAuthorship, EveryAssumptionCommandIsRecordedAsWrittenByWhomItIsGiven) {
    const PersonID ann("person.ann");
    const PersonID bob("person.bob");
    const auto unnamed = writtenCommands(std::nullopt);
    const auto byAnn = writtenCommands(ann);
    const auto byBob = writtenCommands(bob);
    // Position i holds the same kind of command in all three lists, so a difference between them
    // can only come from the writer.
    for (std::size_t index = 0; index < unnamed.size(); ++index) {
        SCOPED_TRACE(std::string(rawValue(unnamed[index].kind())));
        EXPECT_TRUE(CommandAuthorship::recordsAuthor(unnamed[index]));
        EXPECT_EQ(CommandAuthorship::namedAuthor(unnamed[index]), std::nullopt);
        EXPECT_EQ(CommandAuthorship::namedAuthor(byAnn[index]), ann);
        // Only the writer changes: the rest of the command is as it was sent.
        EXPECT_EQ(CommandAuthorship::writtenBy(unnamed[index], bob), byBob[index]);
        // A writer who is already named is replaced, not kept: Ann's command becomes Bob's.
        EXPECT_EQ(CommandAuthorship::writtenBy(byAnn[index], bob), byBob[index]);
    }
}

TEST(CommandAuthorship, CommandsThatKeepNoWriterAreLeftAsTheyAre) {
    // A person named here is a blocker's owner or a record, never the writer.
    const std::vector<WorkspaceCommand> others = {
        C::UpdateBlocker{id, WorkItemID("work.1"), BlockerKind::decision, "Approve", PersonID("person.ann")},
        C::UpsertPerson{id, PersonID("person.ann"), "Ann", "Teammate", std::nullopt},
        C::AssignAffectedPeople{id, WorkItemID("work.1"), {PersonID("person.ann")}},
        C::CreateWorkItem{id, "Build the stage", "", WorkStatus::backlog, ""},
    };
    for (const auto& command : others) {
        SCOPED_TRACE(std::string(rawValue(command.kind())));
        EXPECT_FALSE(CommandAuthorship::recordsAuthor(command));
        EXPECT_EQ(CommandAuthorship::namedAuthor(command), std::nullopt);
        // If writtenBy filled in whatever person a command holds, the blocker's owner Ann would
        // turn into Bob here.
        EXPECT_EQ(CommandAuthorship::writtenBy(command, PersonID("person.bob")), command);
    }
}

}  // namespace command_authorship_tests
}  // namespace dovede
