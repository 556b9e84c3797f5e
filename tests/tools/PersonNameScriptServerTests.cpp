#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/text/EmailAddress.hpp"
#include "support/DevServerHarness.hpp"
#include "support/StoredEnvelopeEdit.hpp"
#include "support/TeamProjectPeople.hpp"

// No name passes for a member's, whatever its scripts, on any road the development server
// keeps a person's name by or hands a person something by, over HTTP in this process: a
// word mixing Latin with a script other than those Chinese, Japanese and Korean write with
// it is no name; a capital's own look-alikes pass for it; a blocker names a member by
// being handed to her, never in text.
namespace dovede {
namespace person_name_script_server_tests {

using json = nlohmann::json;
using Answer = testing::DevServerAnswer;
using testing::team_people::Account;
using testing::team_people::expectRefused;
using testing::team_people::personUpserted;
using testing::team_people::rename;
using testing::team_people::TeamProject;
using testing::team_people::upsert;

json encoded(const WorkspaceCommand& command) { return ::dovede::json::Codec<WorkspaceCommand>::encode(command); }

WorkspaceCommandID newCommandID() { return WorkspaceCommandID(UUID::random().lowercaseString()); }

// An assumption on the task led by the person, as the inspector raises it.
json ledBy(const std::string& item, const std::string& personID) {
    return encoded(WorkspaceCommand::CreateAssumption{newCommandID(), "The venue holds 200", "", std::nullopt,
                                                      {WorkItemID(item)}, std::nullopt, {PersonID(personID)},
                                                      std::nullopt});
}

// A refusal of a name on a road whose refusal names a look-alike apart from another fault.
void expectNameRefused(const Answer& answer) {
    EXPECT_EQ(answer.status, 422) << answer.text;
    ASSERT_TRUE(answer.body.is_object() && answer.body["detail"].is_object()) << answer.text;
    const std::string code = answer.body["detail"]["code"];
    EXPECT_TRUE(code == "INVALID_NAME" || code == "CONFUSABLE_NAME") << answer.text;
}

// Names no road takes: a word mixing Latin with another script than Han, kana, Hangul or
// Bopomofo (a tatweel counted as Arabic), and what the rule refused before.
const std::vector<std::string>& refusedNames() {
    static const std::vector<std::string> names = {
        "\u2D4Fan",           // a Tifinagh yan for the I of "Ian"
        "\u2D4Fngrid Lee",
        "\u2D4Fvan",
        "I\u142FAN",          // a Canadian syllabics letter for the V
        "Ann Rivera\u0640",   // an Arabic tatweel after a Latin word
        "Ann Riv\u0640era",   // and inside one
        "\u0410nn Rivera",    // a Cyrillic A
        "Sam Lee\u094D",      // a Devanagari virama on a Latin letter
        "Sam Lee\u2800",      // a blank Braille pattern
        "Sam\u3164Lee",       // a Hangul filler as the space
    };
    return names;
}

// Kept before the rule, a person holds each refused name; members named as the names
// imitate join afterwards. None of those persons is handed a blocker or an assumption,
// and no road takes any of the names again.
TEST(PersonNameScriptServer, ANameMixingLatinWithAnotherScriptIsRefusedOnEveryRoad) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        ASSERT_EQ(team.setDisplayName(team.ann, "Ann Rivera").status, 200);
        const std::string item = team.task();
        ASSERT_EQ(team.append(team.bob, upsert("person.printer", "Printer")).status, 200);
        // Each kept under a stand-in name, then under the refused one as an older server
        // let it be written.
        const auto keptID = [](std::size_t index) { return "person.kept-" + std::to_string(index); };
        const auto standIn = [](std::size_t index) { return "Stand In " + std::to_string(index); };
        for (std::size_t index = 0; index < refusedNames().size(); ++index) {
            ASSERT_EQ(team.append(team.bob, upsert(keptID(index), standIn(index))).status, 200);
        }
        team.server.reset();
        for (std::size_t index = 0; index < refusedNames().size(); ++index) {
            ASSERT_EQ(testing::replaceInStoredEvents(team.folder.path(), "\"name\":\"" + standIn(index) + "\"",
                                                     "\"name\":" + json(refusedNames()[index]).dump()),
                      1);
        }
        team.restart();
        for (const auto& [email, name] : std::vector<std::pair<std::string, std::string>>{
                 {"ian." + mode + "@example.com", "Ian"},
                 {"ingrid." + mode + "@example.com", "Ingrid Lee"},
                 {"ivan." + mode + "@example.com", "Ivan"},
                 {"sam." + mode + "@example.com", "Sam Lee"}}) {
            const Account member = team.account(email);
            ASSERT_EQ(team.setDisplayName(member, name).status, 200);
            team.join(member);
        }

        for (std::size_t index = 0; index < refusedNames().size(); ++index) {
            const std::string& name = refusedNames()[index];
            SCOPED_TRACE(name);
            ASSERT_EQ(team.people(team.ann).at(keptID(index))["name"], name);
            {
                SCOPED_TRACE("a person with no account");
                expectNameRefused(team.append(team.bob, upsert(std::nullopt, name)));
                expectNameRefused(team.append(team.bob, rename("person.printer", name)));
                const Answer uploaded = team.share(team.bob, json::array({personUpserted("person.sam", name)}));
                EXPECT_EQ(uploaded.status, 422) << uploaded.text;
            }
            {
                SCOPED_TRACE("her own person");
                expectRefused(team.append(team.bob, upsert(team.bob.personID(), name)), 422, "INVALID_NAME");
            }
            {
                SCOPED_TRACE("an account's display name");
                expectRefused(team.setDisplayName(team.bob, name), 422, "invalid_display_name");
            }
            {
                SCOPED_TRACE("a sign-up's starting name");
                expectRefused(team.caller.signup(name + "@example.com"), 422, "invalid_email");
            }
            {
                SCOPED_TRACE("a blocker's holder");
                expectNameRefused(team.handBlocker(team.ann, item, keptID(index)));
                expectNameRefused(team.append(
                    team.ann, encoded(WorkspaceCommand::UpdateBlockerFields{
                                  newCommandID(), WorkItemID(item), BlockerKind::review,
                                  BlockerWho::person(PersonID(keptID(index)), "Printer"), ""})));
            }
            {
                SCOPED_TRACE("an assumption's leader");
                expectNameRefused(team.append(team.ann, ledBy(item, keptID(index))));
            }
        }
        EXPECT_EQ(team.people(team.ann).at("person.printer")["name"], "Printer");
        EXPECT_EQ(team.handBlocker(team.ann, item, "person.printer").status, 200);
    }
}

// Names of every script, with the joiners their writing takes, pass every road as written.
TEST(PersonNameScriptServer, ANameInOneScriptAWordPassesEveryRoadAsWritten) {
    const std::vector<std::string> names = {
        "Zo\u00EB \u0160imkov\u00E1",
        "\u0141ukasz Nowak",
        "\u0645\u062D\u0645\u062F\u200C\u0631\u0636\u0627",                   // Persian with its non-joiner
        "\u0D05\u0D28\u0D4D\u200D\u0D35\u0D30\u0D4D\u200D",                   // Malayalam, chillus with joiners
        "\u0D05\u0D7B\u0D35\u0D7C",                                           // and as letters of their own
        "\uAE40\uBBFC\uC900",                                                 // Korean
        "\u5C71\u7530 \u592A\u90CE",                                           // Japanese
        "Nguy\u1EC5n V\u0103n An",                                            // Vietnamese
        "Ann Rivera",
    };
    TeamProject team;
    const std::string item = team.task();
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        SCOPED_TRACE(name);
        const std::string id = "person.kept-" + std::to_string(index);
        {
            SCOPED_TRACE("a person with no account");
            const Answer made = team.append(team.bob, upsert(id, name));
            ASSERT_EQ(made.status, 200) << made.text;
            ASSERT_EQ(team.append(team.bob, rename(id, name + " ")).status, 200);
            EXPECT_EQ(team.people(team.ann).at(id)["name"], name);
            const Answer uploaded = team.share(team.bob, json::array({personUpserted("person.sam", name)}));
            EXPECT_EQ(uploaded.status, 200) << uploaded.text;
        }
        {
            SCOPED_TRACE("a blocker's holder and an assumption's leader");
            const Answer handed = team.handBlocker(team.ann, item, id);
            EXPECT_EQ(handed.status, 200) << handed.text;
            const Answer led = team.append(team.ann, ledBy(item, id));
            EXPECT_EQ(led.status, 200) << led.text;
        }
        {
            SCOPED_TRACE("her own person and her display name");
            const Answer own = team.append(team.bob, upsert(team.bob.personID(), name));
            EXPECT_EQ(own.status, 200) << own.text;
            const Answer renamed = team.setDisplayName(team.bob, name);
            ASSERT_EQ(renamed.status, 200) << renamed.text;
            EXPECT_EQ(renamed.body["user"]["display_name"], name);
            // Named back, so that the next name's person is no look-alike of hers.
            ASSERT_EQ(team.setDisplayName(team.bob, "Bob Stone").status, 200);
        }
        {
            SCOPED_TRACE("a sign-up's starting name");
            const std::string email = name + "@example.com";
            const Answer signedUp = team.caller.signup(email);
            ASSERT_EQ(signedUp.status, 200) << signedUp.text;
            const std::string normalized = EmailAddress::normalized(email);
            EXPECT_EQ(signedUp.body["user"]["display_name"], normalized.substr(0, normalized.find('@')));
        }
    }
}

// A capital's look-alikes pass for it: "lan" draws as "Ian" (a capital I is a small l).
// Made before Ian joined, such a person stays, but is handed nothing once he has; made
// after, she is refused.
TEST(PersonNameScriptServer, ALookAlikeOfACapitalIsRefusedWheneverItWasMade) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        const std::string item = team.task();
        ASSERT_EQ(team.append(team.bob, upsert("person.lan", "lan")).status, 200);
        ASSERT_EQ(team.append(team.bob, upsert("person.lngrid", "lngrid Lee")).status, 200);
        ASSERT_EQ(team.handBlocker(team.ann, item, "person.lan").status, 200);

        const Account ian = team.account("ian." + mode + "@example.com");
        ASSERT_EQ(team.setDisplayName(ian, "Ian").status, 200);
        team.join(ian);
        const Account ingrid = team.account("ingrid." + mode + "@example.com");
        team.join(ingrid);
        ASSERT_EQ(team.setDisplayName(ingrid, "Ingrid Lee").status, 200);

        for (const std::string id : {"person.lan", "person.lngrid"}) {
            SCOPED_TRACE(id);
            expectRefused(team.handBlocker(team.ann, item, id), 422, "CONFUSABLE_NAME");
            expectRefused(team.append(team.ann, ledBy(item, id)), 422, "CONFUSABLE_NAME");
        }
        for (const std::string name : {"lan", "LAN", "lvan", "lngrid Lee", "\u2160an"}) {
            SCOPED_TRACE(name);
            if (std::string(name) == "lvan") {
                // No member is named Ivan: a name of its own.
                EXPECT_EQ(team.append(team.bob, upsert(std::nullopt, name)).status, 200);
                continue;
            }
            expectRefused(team.append(team.bob, upsert(std::nullopt, name)), 422, "CONFUSABLE_NAME");
        }
        // The members themselves are handed theirs; both persons stay under their names.
        EXPECT_EQ(team.handBlocker(team.ann, item, ian.personID()).status, 200);
        EXPECT_EQ(team.append(team.ann, ledBy(item, ingrid.personID())).status, 200);
        EXPECT_EQ(team.people(team.ann).at("person.lan")["name"], "lan");
        EXPECT_EQ(team.people(team.ann).at("person.lngrid")["name"], "lngrid Lee");
    }
}

// A blocker waits on a member by being handed to her: a who written as text that is a
// member's name (the same name, as a typed name picks her), held by no one, is refused on
// each road a blocker is written by, and so is a name two members share. A name of its own
// that shares letters with hers, or any other name, stays text.
TEST(PersonNameScriptServer, ABlockerNamingAMemberInTextIsRefusedUnlessSheHoldsIt) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        ASSERT_EQ(team.setDisplayName(team.ann, "Ann Rivera").status, 200);
        const std::string item = team.task();
        const auto fields = [&](BlockerKind kind, BlockerWho who) {
            return encoded(WorkspaceCommand::UpdateBlockerFields{newCommandID(), WorkItemID(item), kind, std::move(who),
                                                                 "the proof"});
        };
        const auto reasoned = [&](BlockerKind kind, const std::string& reason, std::optional<std::string> owner) {
            return encoded(WorkspaceCommand::UpdateBlocker{newCommandID(), WorkItemID(item), kind, reason,
                                                           owner ? std::optional(PersonID(*owner)) : std::nullopt});
        };
        struct Case {
            const char* name;
            json command;
        };
        const std::vector<Case> refused = {
            {"her name as the who", fields(BlockerKind::review, BlockerWho::text("Ann Rivera"))},
            {"in other letter case", fields(BlockerKind::decision, BlockerWho::text("ann  rivera"))},
            {"a reason naming her", reasoned(BlockerKind::review, "Review needed from Ann Rivera", std::nullopt)},
            {"a reason naming bob by his address", reasoned(BlockerKind::meeting, "Meeting required with bob", std::nullopt)},
            {"a new task with it",
             encoded(WorkspaceCommand::CreateWorkItemInLaneWithBlocker{newCommandID(), "Proof", "", WorkLane::backlog, "",
                                                                       BlockerKind::review,
                                                                       BlockerWho::text("Ann Rivera"), ""})},
            {"a new task with its reason",
             encoded(WorkspaceCommand::CreateWorkItemWithBlocker{newCommandID(), "Proof", "", WorkStatus::waiting, "",
                                                                 BlockerKind::review, "Review needed from Ann Rivera",
                                                                 std::nullopt})},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.name);
            const Answer answer = team.append(team.ann, c.command);
            expectRefused(answer, 422, "MEMBER_NAMED_AS_TEXT");
            EXPECT_NE(answer.body["detail"]["message"].get<std::string>().find("handed to that member"),
                      std::string::npos)
                << answer.text;
        }
        const std::vector<Case> taken = {
            {"handed to her", fields(BlockerKind::review, BlockerWho::person(PersonID(team.ann.personID()), "Ann Rivera"))},
            {"a reason with her as holder",
             reasoned(BlockerKind::review, "Review needed from Ann Rivera", team.ann.personID())},
            {"a look-alike in text", fields(BlockerKind::review, BlockerWho::text("Ann Rlvera"))},
            {"a name of no member", reasoned(BlockerKind::review, "Review needed from Hire firm", std::nullopt)},
            {"what is needed naming her", reasoned(BlockerKind::decision, "Ann Rivera", std::nullopt)},
        };
        for (const auto& c : taken) {
            SCOPED_TRACE(c.name);
            const Answer answer = team.append(team.ann, c.command);
            EXPECT_EQ(answer.status, 200) << answer.text;
        }

        // With two members of her name, the bare name picks neither, and is refused too.
        const Account cara = team.account("cara." + mode + "@example.com");
        team.join(cara);
        ASSERT_EQ(team.setDisplayName(cara, "Ann Rivera").status, 200);
        expectRefused(team.append(team.ann, reasoned(BlockerKind::review, "Review needed from Ann Rivera", std::nullopt)),
                      422, "MEMBER_NAMED_AS_TEXT");
        expectRefused(
            team.append(team.ann, fields(BlockerKind::review, BlockerWho::text("Ann Rivera (" + cara.email + ")"))),
            422, "MEMBER_NAMED_AS_TEXT");
        EXPECT_EQ(team.append(team.ann, reasoned(BlockerKind::review, "Review", cara.personID())).status, 200);
    }
}

}  // namespace person_name_script_server_tests
}  // namespace dovede
