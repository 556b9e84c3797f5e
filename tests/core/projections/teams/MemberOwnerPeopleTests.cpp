#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

WorkspaceCommand raiseAssumption(const std::vector<std::string>& people) {
    std::vector<PersonID> ids;
    for (const auto& id : people) ids.emplace_back(id);
    return WorkspaceCommand{WorkspaceCommand::CreateAssumption{commandID, "The venue holds 200", "", std::nullopt,
                                                               {task}, std::nullopt, std::move(ids), std::nullopt}};
}

TEST(MemberOwnerPeople, AMembersPersonTheProjectLacksIsAddedUnderHerShownName) {
    const std::vector<SharedWorkspaceMember> members = {
        member("bob@example.com", "Bob Stone", "person.bob"),
        member("cara@example.org", std::nullopt, "person.cara"),
        member("dan@example.org", "Dan Ruiz", "person.dan"),
    };
    People held;
    held.emplace(PersonID("person.bob"), Person{PersonID("person.bob"), "Bob Stone", "Teammate", std::nullopt});
    held.emplace(PersonID("person.local"), Person{PersonID("person.local"), "Printer", "Teammate", std::nullopt});
    struct Case {
        const char* name;
        WorkspaceCommand command;
        std::vector<Person> added;
    };
    const Person cara{PersonID("person.cara"), "cara", "Teammate", "cara@example.org"};
    const Person dan{PersonID("person.dan"), "Dan Ruiz", "Teammate", "dan@example.org"};
    const std::vector<Case> cases = {
        {"a member without a person", updateBlocker("person.cara"), {cara}},
        {"a member the project holds", updateBlocker("person.bob"), {}},
        {"a local person the project holds", updateBlocker("person.local"), {}},
        // Nobody stands for it: the server's refusal is the command's own.
        {"an owner nobody stands for", updateBlocker("person.gone"), {}},
        {"no owner", updateBlocker(std::nullopt), {}},
        {"the who of a blocker's fields",
         WorkspaceCommand{WorkspaceCommand::UpdateBlockerFields{commandID, task, BlockerKind::review,
                                                                BlockerWho::person(PersonID("person.cara"), "cara"),
                                                                "the proof"}},
         {cara}},
        {"free text as who", WorkspaceCommand{WorkspaceCommand::UpdateBlockerFields{
                                 commandID, task, BlockerKind::review, BlockerWho::text("cara"), "the proof"}},
         {}},
        {"a task made with her blocker",
         WorkspaceCommand{WorkspaceCommand::CreateWorkItemWithBlocker{commandID, "Print", "", WorkStatus::waiting, "",
                                                                      BlockerKind::dependency, "cara: the proof",
                                                                      PersonID("person.cara")}},
         {cara}},
        {"a command that names no blocker", WorkspaceCommand{WorkspaceCommand::ClearBlocker{commandID, task}}, {}},
        // Each member an assumption is raised for, once, in the command's order.
        {"an assumption for two members and a held person",
         raiseAssumption({"person.dan", "person.bob", "person.cara", "person.dan", "person.local"}), {dan, cara}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemberOwnerPeople::missingMemberPeople(c.command, members, held), c.added);
    }
}

// A person of no member's whose name draws like a member's is handed neither a blocker nor
// an assumption, whatever the form of her id: the roster alone tells who is a member.
TEST(MemberOwnerPeople, NoLookAlikeOfAMemberIsHandedABlockerOrAnAssumption) {
    const std::string clientMinted = "person.0f5e2a64-3b1d-4c2a-9e8f-7a6b5c4d3e2f";
    const std::string memberID = "person.7c1e5b0a-2d4f-4e6a-8b9c-0d1e2f3a4b5c";
    const std::vector<SharedWorkspaceMember> members = {member("ann@example.com", "Ann Rivera", memberID)};
    People held;
    const auto hold = [&](const std::string& id, const std::string& name) {
        held.emplace(PersonID(id), Person{PersonID(id), name, "Teammate", std::nullopt});
    };
    hold(clientMinted, "Ann Rivera");
    hold("person.braille", "Ann Rivera\u2800");
    hold("person.printer", "Printer");
    hold(memberID, "Ann Rivera");
    struct Case {
        const char* name;
        WorkspaceCommand command;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a blocker to a look-alike under the client's id form", updateBlocker(clientMinted), true},
        {"a blocker to a look-alike that draws a blank", updateBlocker("person.braille"), true},
        {"a blocker to the member herself", updateBlocker(memberID), false},
        {"a blocker to a person of another name", updateBlocker("person.printer"), false},
        {"an assumption led by a look-alike", raiseAssumption({clientMinted}), true},
        {"an assumption tagging a look-alike", raiseAssumption({memberID, "person.printer", clientMinted}), true},
        {"an assumption for the member and another", raiseAssumption({memberID, "person.printer"}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemberOwnerPeople::handsToLookAlike(c.command, members, held), c.refused);
    }
    // Without a member of that name, nobody passes for one.
    EXPECT_FALSE(MemberOwnerPeople::handsToLookAlike(updateBlocker(clientMinted), {}, held));
}

// A capital's look-alikes pass for it: a person kept as "lan" or "\u2D4Fan" (a Tifinagh
// yan) before Ian joined is handed nothing once he has. One whose kept name mixes scripts
// in a word, or holds a character no name is made of, from before the rule, is handed
// nothing whoever the members are.
TEST(MemberOwnerPeople, NoPersonKeptUnderALookAlikeOfACapitalOrAMixOfScriptsIsHandedAnything) {
    const std::vector<SharedWorkspaceMember> members = {member("ian@example.com", "Ian", "person.ian")};
    People held;
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"person.small-l", "lan"}, {"person.yan", "\u2D4Fan"}, {"person.jan", "Jan"},
             {"person.tatweel", "Ann Rivera\u0640"}, {"person.syllabics", "I\u142FAN"},
             {"person.longa", "\uA7FEan"}, {"person.object", "Ann Rivera\uFFFC"}, {"person.modifier", "Tom\u1DA5"}}) {
        held.emplace(PersonID(id), Person{PersonID(id), name, "Teammate", std::nullopt});
    }
    EXPECT_TRUE(MemberOwnerPeople::handsToLookAlike(updateBlocker("person.small-l"), members, held));
    EXPECT_TRUE(MemberOwnerPeople::handsToLookAlike(raiseAssumption({"person.yan"}), members, held));
    EXPECT_FALSE(MemberOwnerPeople::handsToLookAlike(updateBlocker("person.jan"), members, held));
    for (const std::string id :
         {"person.tatweel", "person.syllabics", "person.yan", "person.longa", "person.object", "person.modifier"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(MemberOwnerPeople::handsToRefusedName(updateBlocker(id), {}, held));
        EXPECT_TRUE(MemberOwnerPeople::handsToRefusedName(raiseAssumption({"person.jan", id}), members, held));
    }
    EXPECT_FALSE(MemberOwnerPeople::handsToRefusedName(updateBlocker("person.small-l"), members, held));
    EXPECT_FALSE(MemberOwnerPeople::handsToRefusedName(updateBlocker("person.jan"), members, held));
}

// Whom a blocker waits on, written as text where it names no holder: a member's name there
// (by the match a typed name picks a member with), or a text that draws as it (a comparison
// form of hers), is refused unless she holds it.
TEST(MemberOwnerPeople, ABlockerNamesAMemberOnlyByHandingItToHer) {
    const std::vector<SharedWorkspaceMember> members = {
        member("ann@example.com", "Ann Rivera", "person.ann"),
        member("ann@example.org", "Ann Rivera", "person.ann-two"),
        member("cara@example.org", std::nullopt, "person.cara"),
        member("dan@example.org", "Dan Ruiz", "person.dan"),
        member("ian@example.org", "Ian", "person.ian"),
    };
    const auto fields = [](BlockerKind kind, BlockerWho who) {
        return WorkspaceCommand{WorkspaceCommand::UpdateBlockerFields{commandID, task, kind, std::move(who), "the proof"}};
    };
    const auto reasoned = [](BlockerKind kind, std::string reason, std::optional<std::string> owner) {
        return WorkspaceCommand{WorkspaceCommand::UpdateBlocker{
            commandID, task, kind, std::move(reason), owner ? std::optional(PersonID(*owner)) : std::nullopt}};
    };
    struct Case {
        const char* name;
        WorkspaceCommand command;
        std::optional<std::string> who;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"a member's name as text", fields(BlockerKind::review, BlockerWho::text("Dan Ruiz")), "Dan Ruiz", true},
        {"in other letter case and spacing", fields(BlockerKind::decision, BlockerWho::text(" dan  RUIZ ")),
         " dan  RUIZ ", true},
        {"a name two members share", reasoned(BlockerKind::review, "Review needed from Ann Rivera", std::nullopt),
         "Ann Rivera", true},
        {"one of them told apart", fields(BlockerKind::meeting, BlockerWho::text("Ann Rivera (ann@example.org)")),
         "Ann Rivera (ann@example.org)", true},
        {"a member by her address's name", reasoned(BlockerKind::meeting, "Meeting required with cara", std::nullopt),
         "cara", true},
        {"a reason of no prefix", reasoned(BlockerKind::review, "Dan Ruiz", std::nullopt), "Dan Ruiz", true},
        {"a task made with it",
         WorkspaceCommand{WorkspaceCommand::CreateWorkItemInLaneWithBlocker{
             commandID, "Print", "", WorkLane::backlog, "", BlockerKind::review, BlockerWho::text("Dan Ruiz"), ""}},
         "Dan Ruiz", true},
        {"a task made with its reason",
         WorkspaceCommand{WorkspaceCommand::CreateWorkItemWithBlocker{commandID, "Print", "", WorkStatus::waiting, "",
                                                                      BlockerKind::review,
                                                                      "Review needed from Dan Ruiz", std::nullopt}},
         "Dan Ruiz", true},
        // A name of its own, though it shares letters with hers.
        {"a letter of its own", fields(BlockerKind::review, BlockerWho::text("Dan Rulz")), "Dan Rulz", false},
        {"a name of no member", fields(BlockerKind::review, BlockerWho::text("Hire firm")), "Hire firm", false},
        // Held by a person: the reason names the holder by her own record.
        {"handed to her", fields(BlockerKind::review, BlockerWho::person(PersonID("person.dan"), "Dan Ruiz")),
         std::nullopt, false},
        {"a reason with a holder", reasoned(BlockerKind::review, "Review needed from Dan Ruiz", "person.dan"),
         std::nullopt, false},
        // A kind whose reason is what is needed names no one.
        {"what is needed", reasoned(BlockerKind::decision, "Dan Ruiz", std::nullopt), std::nullopt, false},
        {"the kind's title", reasoned(BlockerKind::review, "Review", std::nullopt), std::nullopt, false},
        {"no blocker", WorkspaceCommand{WorkspaceCommand::ClearBlocker{commandID, task}}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemberOwnerPeople::textWho(c.command), c.who);
        const auto named = MemberOwnerPeople::memberNamedAsText(c.command, members);
        EXPECT_EQ(named.has_value(), c.refused);
        if (named) {
            EXPECT_FALSE(named->lookAlike);
        }
    }
    // Drawn as her name without being it: named apart as a look-alike, with the member.
    struct LookAlike {
        const char* name;
        WorkspaceCommand command;
        const char* memberPersonID;
    };
    const std::vector<LookAlike> lookAlikes = {
        {"a Cyrillic a", fields(BlockerKind::review, BlockerWho::text("D\u0430n Ruiz")), "person.dan"},
        {"a full stop after it", fields(BlockerKind::meeting, BlockerWho::text("Dan Ruiz.")), "person.dan"},
        {"a small l for the capital I", fields(BlockerKind::review, BlockerWho::text("lan")), "person.ian"},
        {"in a reason", reasoned(BlockerKind::review, "Review needed from D\u0430n Ruiz", std::nullopt), "person.dan"},
        {"in a new task's reason",
         WorkspaceCommand{WorkspaceCommand::CreateWorkItemWithBlocker{commandID, "Print", "", WorkStatus::waiting, "",
                                                                      BlockerKind::review, "Review needed from lan",
                                                                      std::nullopt}},
         "person.ian"},
    };
    for (const auto& c : lookAlikes) {
        SCOPED_TRACE(c.name);
        const auto named = MemberOwnerPeople::memberNamedAsText(c.command, members);
        ASSERT_TRUE(named.has_value());
        EXPECT_TRUE(named->lookAlike);
        EXPECT_EQ(named->member.personID, PersonID(c.memberPersonID));
    }
    // A project without members (a local one) has no member to name.
    EXPECT_FALSE(MemberOwnerPeople::memberNamedAsText(fields(BlockerKind::review, BlockerWho::text("Dan Ruiz")), {}));
    EXPECT_FALSE(MemberOwnerPeople::memberNamedAsText(fields(BlockerKind::review, BlockerWho::text("D\u0430n Ruiz")), {}));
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
