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

// A name holds only what names are made of, on every road the development server keeps a
// person's name by or takes a name written as text by, over HTTP in this process: a symbol,
// the object replacement character, a modifier letter or an epigraphic letter after or in
// a name draws within a few pixels of the name without it, so none passes; the names real
// scripts write pass as written. A who written as text that draws as a member's name is
// refused with her name.
namespace dovede {
namespace person_name_character_server_tests {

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

json ledBy(const std::string& item, const std::string& personID) {
    return encoded(WorkspaceCommand::CreateAssumption{newCommandID(), "The venue holds 200", "", std::nullopt,
                                                      {WorkItemID(item)}, std::nullopt, {PersonID(personID)},
                                                      std::nullopt});
}

// A review blocker on the task waiting on the who, written as text.
json textWho(const std::string& item, const std::string& who) {
    return encoded(WorkspaceCommand::UpdateBlockerFields{newCommandID(), WorkItemID(item), BlockerKind::review,
                                                         BlockerWho::text(who), "the proof"});
}

// A review blocker held by no one, whose reason names the who.
json reasonWho(const std::string& item, const std::string& who) {
    return encoded(WorkspaceCommand::UpdateBlocker{newCommandID(), WorkItemID(item), BlockerKind::review,
                                                   "Review needed from " + who, std::nullopt});
}

void expectNameRefused(const Answer& answer) {
    EXPECT_EQ(answer.status, 422) << answer.text;
    ASSERT_TRUE(answer.body.is_object() && answer.body["detail"].is_object()) << answer.text;
    const std::string code = answer.body["detail"]["code"];
    EXPECT_TRUE(code == "INVALID_NAME" || code == "CONFUSABLE_NAME" || code == "MEMBER_NAMED_AS_TEXT") << answer.text;
}

// Names no road takes: each draws within a few pixels of a member's name, or of a name
// without the character.
const std::vector<std::string>& refusedNames() {
    static const std::vector<std::string> names = {
        "Ann Rivera\uFFFC",     // an object replacement character, which draws nothing at the end
        "Ann\uFFFC Rivera",     // and inside
        "\uA7FEan",             // an epigraphic I longa for the I of "Ian"
        "Ann Rivera\u02CC",     // a modifier letter after a name
        "Ian\u02CF",
        "Tom\u1DA5",
        "Ann Rivera \u2605",    // a symbol
        "Sam \U0001F469\u200D\U0001F4BB",  // an emoji
    };
    return names;
}

// Kept before the rule, a person holds each refused name; Ian and Tom are members. None of
// those persons is handed a blocker or an assumption, and no road takes any of the names.
TEST(PersonNameCharacterServer, ANameOfCharactersNoNameIsMadeOfIsRefusedOnEveryRoad) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        ASSERT_EQ(team.setDisplayName(team.ann, "Ann Rivera").status, 200);
        const std::string item = team.task();
        ASSERT_EQ(team.append(team.bob, upsert("person.printer", "Printer")).status, 200);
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
                 {"ian." + mode + "@example.com", "Ian"}, {"tom." + mode + "@example.com", "Tom"}}) {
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
                const Answer renamed = team.setDisplayName(team.bob, name);
                expectRefused(renamed, 422, "invalid_display_name");
                EXPECT_NE(renamed.body["detail"]["message"].get<std::string>().find("symbols"), std::string::npos)
                    << renamed.text;
            }
            {
                SCOPED_TRACE("a sign-up's starting name");
                expectRefused(team.caller.signup(name + "@example.com"), 422, "invalid_email");
            }
            {
                SCOPED_TRACE("a blocker's who written as text, and its reason's");
                expectNameRefused(team.append(team.ann, textWho(item, name)));
                expectNameRefused(team.append(team.ann, reasonWho(item, name)));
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
        // Each stays in the project under the name it was kept by; the others are handed
        // theirs.
        EXPECT_EQ(team.people(team.ann).at(keptID(0))["name"], refusedNames()[0]);
        EXPECT_EQ(team.handBlocker(team.ann, item, "person.printer").status, 200);
        EXPECT_EQ(team.append(team.ann, textWho(item, "Hire firm (EU) & Co.")).status, 200);
    }
}

// Names real scripts write pass every road as written: accents, Polish, Vietnamese,
// Korean, Japanese, Persian with its non-joiner, apostrophes and hyphens.
TEST(PersonNameCharacterServer, NamesRealScriptsWritePassEveryRoad) {
    const std::vector<std::string> names = {
        "Jos\u00E9 \u00C1lvarez",
        "\u0141ukasz \u017B\u00F3\u0142\u0107",
        "Nguy\u1EC5n V\u0103n Anh",
        "\uAE40\uBBFC\uC900",
        "\u5C71\u7530 \u592A\u90CE",
        "\u3084\u307E\u3060",
        "\u0645\u0647\u0631\u0646\u0648\u0634 \u0646\u06CC\u06A9\u200C\u0646\u0627\u0645",
        "O'Brien",
        "Anne-Marie",
        "D\u2019Angelo",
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
            SCOPED_TRACE("a blocker's holder, an assumption's leader, a who written as text");
            EXPECT_EQ(team.handBlocker(team.ann, item, id).status, 200);
            EXPECT_EQ(team.append(team.ann, ledBy(item, id)).status, 200);
            EXPECT_EQ(team.append(team.ann, textWho(item, name)).status, 200);
            EXPECT_EQ(team.append(team.ann, reasonWho(item, name)).status, 200);
        }
        {
            SCOPED_TRACE("her own person and her display name");
            EXPECT_EQ(team.append(team.bob, upsert(team.bob.personID(), name)).status, 200);
            const Answer renamed = team.setDisplayName(team.bob, name);
            ASSERT_EQ(renamed.status, 200) << renamed.text;
            EXPECT_EQ(renamed.body["user"]["display_name"], name);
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
    // An address's plus sign starts no name: her name has a space there.
    const Answer subAddressed = team.caller.signup("ann.lee+work@example.com");
    ASSERT_EQ(subAddressed.status, 200) << subAddressed.text;
    EXPECT_EQ(subAddressed.body["user"]["display_name"], "ann.lee work");
}

// A who written as text that draws as a member's name without being it (a Cyrillic letter
// for a Latin one, a full stop after it, a small l for the capital I of "Ian") is refused
// as her name is, with a sentence naming her; a name of its own stays text.
TEST(PersonNameCharacterServer, ATextWhoDrawnAsAMembersNameIsRefusedNamingHer) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        ASSERT_EQ(team.setDisplayName(team.ann, "Ann Rivera").status, 200);
        const Account ian = team.account("ian." + mode + "@example.com");
        ASSERT_EQ(team.setDisplayName(ian, "Ian").status, 200);
        team.join(ian);
        const std::string item = team.task();
        for (const auto& [written, member] : std::vector<std::pair<std::string, std::string>>{
                 {"\u0410nn Rivera", "Ann Rivera"}, {"Ann Rivera.", "Ann Rivera"}, {"lan", "Ian"}}) {
            SCOPED_TRACE(written);
            for (const json& command : {textWho(item, written), reasonWho(item, written)}) {
                const Answer answer = team.append(team.ann, command);
                expectRefused(answer, 422, "MEMBER_NAMED_AS_TEXT");
                const std::string message = answer.body["detail"]["message"];
                EXPECT_NE(message.find("\u201C" + member + "\u201D"), std::string::npos) << answer.text;
                EXPECT_NE(message.find("handed to that member"), std::string::npos) << answer.text;
            }
        }
        for (const std::string own : {"Ann Rivers", "Ann Rlvera", "Hire firm"}) {
            SCOPED_TRACE(own);
            EXPECT_EQ(team.append(team.ann, textWho(item, own)).status, 200);
        }
        // Handed to her, the blocker names her.
        EXPECT_EQ(team.handBlocker(team.ann, item, ian.personID()).status, 200);
    }
}

}  // namespace person_name_character_server_tests
}  // namespace dovede
