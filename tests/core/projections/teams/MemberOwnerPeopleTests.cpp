#include <gtest/gtest.h>

#include "core/projections/people/PersonNameAutocomplete.hpp"
#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/projections/teams/MemberOwnerPeople.hpp"

namespace dovede {
namespace member_owner_people_tests {

using People = std::unordered_map<PersonID, Person>;

SharedWorkspaceMember member(std::string email, std::optional<std::string> displayName, std::string personID) {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = std::move(displayName);
    made.personID = PersonID(std::move(personID));
    return made;
}

const WorkspaceCommandID commandID("command.1");
const WorkItemID task("work.poster");

WorkspaceCommand updateBlocker(std::optional<std::string> owner) {
    return WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
        commandID, task, BlockerKind::decision, "cara: Approve the poster proof",
        owner ? std::optional(PersonID(*owner)) : std::nullopt}};
}

TEST(MemberOwnerPeople, AMembersPersonTheProjectLacksIsAddedUnderHerShownName) {
    const std::vector<SharedWorkspaceMember> members = {
        member("bob@example.com", "Bob Stone", "person.bob"),
        member("cara@example.org", std::nullopt, "person.cara"),
    };
    People held;
    held.emplace(PersonID("person.bob"), Person{PersonID("person.bob"), "Bob Stone", "Teammate", std::nullopt});
    held.emplace(PersonID("person.local"), Person{PersonID("person.local"), "Printer", "Teammate", std::nullopt});
    struct Case {
        const char* name;
        WorkspaceCommand command;
        std::optional<Person> added;
    };
    const Person cara{PersonID("person.cara"), "cara", "Teammate", "cara@example.org"};
    const std::vector<Case> cases = {
        {"a member without a person", updateBlocker("person.cara"), cara},
        {"a member the project holds", updateBlocker("person.bob"), std::nullopt},
        {"a local person the project holds", updateBlocker("person.local"), std::nullopt},
        // Nobody stands for it: the server's refusal is the command's own.
        {"an owner nobody stands for", updateBlocker("person.gone"), std::nullopt},
        {"no owner", updateBlocker(std::nullopt), std::nullopt},
        {"the who of a blocker's fields",
         WorkspaceCommand{WorkspaceCommand::UpdateBlockerFields{commandID, task, BlockerKind::review,
                                                                BlockerWho::person(PersonID("person.cara"), "cara"),
                                                                "the proof"}},
         cara},
        {"free text as who", WorkspaceCommand{WorkspaceCommand::UpdateBlockerFields{
                                 commandID, task, BlockerKind::review, BlockerWho::text("cara"), "the proof"}},
         std::nullopt},
        {"a task made with her blocker",
         WorkspaceCommand{WorkspaceCommand::CreateWorkItemWithBlocker{commandID, "Print", "", WorkStatus::waiting, "",
                                                                      BlockerKind::dependency, "cara: the proof",
                                                                      PersonID("person.cara")}},
         cara},
        {"a command that names no blocker", WorkspaceCommand{WorkspaceCommand::ClearBlocker{commandID, task}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemberOwnerPeople::missingMemberPerson(c.command, members, held), c.added);
    }
}

// The who field offers what the roster names: a member the server gave a name is offered
// and found under it; one without a name is not offered, yet is found by the part of the
// address before the "@".
TEST(MemberOwnerPeople, TheWhoFieldOffersTheMembersTheServerNamed) {
    const std::vector<SharedWorkspaceMember> members = {
        member("bob@example.com", "bob", "person.bob"),
        member("cara@example.org", "cara", "person.cara"),
        member("dan@example.org", std::nullopt, "person.dan"),
    };
    const auto offered = AssignedMemberResolution::teamMemberNames(members);
    EXPECT_EQ(offered, (std::vector<std::string>{"bob", "cara"}));
    EXPECT_EQ(PersonNameAutocomplete::suggestions("ca", offered), (std::vector<std::string>{"cara"}));
    EXPECT_EQ(AssignedMemberResolution::resolveAssignedMemberPersonID("Cara", members), PersonID("person.cara"));
    EXPECT_EQ(AssignedMemberResolution::resolveAssignedMemberPersonID("dan", members), PersonID("person.dan"));
}

}  // namespace member_owner_people_tests
}  // namespace dovede
