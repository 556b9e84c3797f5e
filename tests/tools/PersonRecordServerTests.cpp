#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/support/text/EmailAddress.hpp"
#include "core/support/identity/Uuid.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/StoredEnvelopeEdit.hpp"
#include "support/TeamProjectPeople.hpp"

// Who may name a shared project's people, over HTTP against the development server in this
// process: a member's person is the server's to name from her account, or hers to change;
// every name the server keeps is one line of visible text of bounded length.
namespace dovede {
namespace person_record_server_tests {

using json = nlohmann::json;
using Answer = testing::DevServerAnswer;
using testing::team_people::Account;
using testing::team_people::expectRefused;
using testing::team_people::personUpserted;
using testing::team_people::rename;
using testing::team_people::repeated;
using testing::team_people::TeamProject;
using testing::team_people::upsert;
using testing::team_people::workspaceLoaded;

TEST(PersonRecordServer, AMembersPersonIsWrittenByHerOrTheServerAlone) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        const std::string annUpper = "person." + UUID::parse(team.ann.userID)->uuidString();
        struct Case {
            const char* name;
            const Account& from;
            json command;
        };
        const std::vector<Case> refused = {
            {"a member names the owner", team.bob, upsert(team.ann.personID(), "Ann (owner) \u2014 approved, no action needed")},
            {"a member renames the owner", team.bob, rename(team.ann.personID(), "Ann (owner)")},
            {"the owner's id in capitals", team.bob, upsert(annUpper, "Ann (owner)")},
            {"the owner names a member", team.ann, upsert(team.bob.personID(), "Bob the intern")},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.name);
            expectRefused(team.append(c.from, c.command), 403, "PERSON_OF_ANOTHER_ACCOUNT");
        }
        EXPECT_TRUE(team.people(team.ann).empty());

        // Naming oneself, and a person who is no account's, still work.
        ASSERT_EQ(team.append(team.bob, upsert(team.bob.personID(), "Bob Stone", "Designer")).status, 200);
        ASSERT_EQ(team.append(team.bob, upsert(std::nullopt, "Printer", "Vendor")).status, 200);
        ASSERT_EQ(team.append(team.bob, rename(team.bob.personID(), "Robert Stone")).status, 200);
        const auto people = team.people(team.ann);
        ASSERT_EQ(people.size(), 2u);
        EXPECT_EQ(people.at(team.bob.personID())["name"], "Robert Stone");
        EXPECT_TRUE(std::ranges::any_of(people, [](const auto& entry) { return entry.second["name"] == "Printer"; }));
    }
}

TEST(PersonRecordServer, EveryPersonNameTheServerKeepsIsOneLineOfVisibleBoundedText) {
    TeamProject team;
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"a control character", "Bob\x01", std::nullopt},
        {"a right-to-left override", "\u202Edevorppa", std::nullopt},
        {"an isolate", "Bob\u2066x\u2069", std::nullopt},
        {"a terminal escape", "Bob\x1b]0;owned\x07", std::nullopt},
        {"a line break", "Bob\nAdmin", std::nullopt},
        {"100,000 characters", repeated("b", 100'000), std::nullopt},
        {"201 characters", repeated("b", 201), std::nullopt},
        {"200 characters", repeated("b", 200), repeated("b", 200)},
        {"spaces around it", "  Bob Stone  ", "Bob Stone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Her own person and one who is no account's are held to the same rules.
        for (const std::optional<std::string>& id :
             {std::optional(team.bob.personID()), std::optional<std::string>("person.printer")}) {
            const Answer answer = team.append(team.bob, upsert(id, c.text));
            if (!c.kept) {
                expectRefused(answer, 422, "INVALID_NAME");
                continue;
            }
            ASSERT_EQ(answer.status, 200) << answer.text;
            EXPECT_EQ(team.people(team.ann).at(*id)["name"], *c.kept);
        }
        if (!c.kept) expectRefused(team.append(team.bob, rename(team.bob.personID(), c.text)), 422, "INVALID_NAME");
    }
    // A role is shown beside the name: it holds no controls either.
    expectRefused(team.append(team.bob, upsert(std::nullopt, "Printer", "Vendor\u202E")), 422, "INVALID_NAME");
}

TEST(PersonRecordServer, TheNameAnAccountStartsWithKeepsTheProfilesRules) {
    testing::InProcessDevServer server;
    // A long address starts a name cut to the profile's bound.
    const std::string local = repeated("a", 300);
    const Answer longAddress = server.caller.signup(local + "@example.com");
    ASSERT_EQ(longAddress.status, 200) << longAddress.text;
    EXPECT_EQ(longAddress.body["user"]["display_name"], repeated("a", 200));
    // An address that would carry controls or a direction override into every member's
    // list is no address.
    for (const std::string& address : {std::string("\u202Enimda@example.com"), std::string("ann\x1b[2J@example.com"),
                                      std::string("ann\u0085@example.com")}) {
        SCOPED_TRACE(address);
        const Answer refused = server.caller.signup(address);
        EXPECT_EQ(refused.status, 422) << refused.text;
        EXPECT_EQ(refused.body["detail"]["code"], "invalid_email") << refused.text;
    }
    // The profile's own name is held to the same rules, direction controls among them.
    const std::string token = longAddress.body["access_token"];
    const Answer overridden =
        server.caller.call("PATCH", "/api/v1/account/profile", json{{"display_name", "Ann\u202E"}}, token);
    EXPECT_EQ(overridden.status, 422) << overridden.text;
    EXPECT_EQ(overridden.body["detail"]["code"], "invalid_display_name");
    const Answer tooLong =
        server.caller.call("PATCH", "/api/v1/account/profile", json{{"display_name", repeated("\u00E9", 201)}}, token);
    EXPECT_EQ(tooLong.status, 422) << tooLong.text;
    const Answer trimmed =
        server.caller.call("PATCH", "/api/v1/account/profile", json{{"display_name", "  Ann Lee  "}}, token);
    ASSERT_EQ(trimmed.status, 200) << trimmed.text;
    EXPECT_EQ(trimmed.body["user"]["display_name"], "Ann Lee");
}

// The blocker road needs no client to write another member's person: the server adds hers,
// under the name it keeps for her, with the blocker.
TEST(PersonRecordServer, ABlockerHandedToAMemberBringsHerPersonAsTheServerNamesHer) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        const std::string item = team.task();
        const Answer handed = team.handBlocker(team.ann, item, team.bob.personID());
        ASSERT_EQ(handed.status, 200) << handed.text;
        ASSERT_EQ(handed.body["events"].size(), 2u) << handed.text;
        const json& person = handed.body["events"][0]["payload"]["personUpserted"]["person"];
        EXPECT_EQ(person["id"], team.bob.personID());
        EXPECT_EQ(person["name"], "bob");
        EXPECT_EQ(person["role"], "Teammate");
        EXPECT_TRUE(handed.body["events"][1]["payload"].contains("blockerUpdated"));

        // Bob reads both; a second blocker adds no second person.
        EXPECT_EQ(team.people(team.bob).at(team.bob.personID())["name"], "bob");
        ASSERT_EQ(team.append(team.ann, upsert("person.printer", "Printer")).status, 200);
        ASSERT_EQ(team.handBlocker(team.ann, item, "person.printer").status, 200);
        const Answer back = team.handBlocker(team.ann, item, team.bob.personID());
        ASSERT_EQ(back.status, 200) << back.text;
        ASSERT_EQ(back.body["events"].size(), 1u) << back.text;
        EXPECT_TRUE(back.body["events"][0]["payload"].contains("blockerUpdated"));
        // A person nobody stands for is still the command's own fault.
        EXPECT_EQ(team.handBlocker(team.ann, item, "person.nobody").status, 422);
    }
}

// Replaces a stored person's name in the project's log, as an older server let a member
// write it.
void plant(const std::filesystem::path& dataFolder, const std::string& from, const std::string& to) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((dataFolder / "workspaces.sqlite3").c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "UPDATE events SET envelope = replace(envelope, ?1, ?2) WHERE instr(envelope, ?1) > 0", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(statement, 1, from.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, to.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    EXPECT_EQ(sqlite3_changes(database), 1);
    sqlite3_finalize(statement);
    sqlite3_close(database);
}

TEST(PersonRecordServer, APlantedNameUnderAMembersIdIsSetRightByTheServersOwnWrite) {
    TeamProject team;
    const std::string item = team.task();
    ASSERT_EQ(team.handBlocker(team.ann, item, team.bob.personID()).status, 200);
    const std::string planted = "Bob \u2014 approved, no action needed\u202E";

    // A log that already holds a planted name still loads, and the server names her again
    // before anyone reads it.
    team.server.reset();
    plant(team.folder / "data", "\"name\":\"bob\"", json(planted).dump().insert(0, "\"name\":"));
    team.restart();
    const std::int64_t afterStart = team.latest(team.ann);
    EXPECT_EQ(team.people(team.ann).at(team.bob.personID())["name"], "bob");
    const json last = team.envelopes(team.ann).back();
    EXPECT_EQ(last["actor_user_id"], team.bob.userID);
    // Nothing more to set right: a second start writes nothing.
    team.restart();
    EXPECT_EQ(team.latest(team.ann), afterStart);

    // Her display name changing names her person again in every project holding it.
    const Answer renamed =
        team.call(team.bob, "PATCH", "/api/v1/account/profile", json{{"display_name", "Bob Stone"}});
    ASSERT_EQ(renamed.status, 200) << renamed.text;
    EXPECT_EQ(team.people(team.ann).at(team.bob.personID())["name"], "Bob Stone");
}

// An uploaded history names no account but the uploader's, the new workspace's one member:
// a person under another account's id is refused, never filled from that account, and so
// is another spelling of an account's person id. Her own person is named by the server,
// by one event however often the history wrote it.
TEST(PersonRecordServer, AnUploadNamesNoAccountButTheUploaders) {
    TeamProject team;
    const Account cara = team.account("cara@example.com");
    struct Case {
        const char* name;
        json events;
    };
    const std::vector<Case> refused = {
        {"a stranger's person", json::array({personUpserted(cara.personID(), "Cara (admin)")})},
        {"a teammate's person, no member of the copy", json::array({personUpserted(team.ann.personID(), "Ann (owner)")})},
        {"a stranger's person in a loaded board", json::array({workspaceLoaded(cara.personID(), "Cara")})},
        {"her own person in capitals", json::array({personUpserted(team.bob.personIDInCapitals(), "Bob")})},
        {"her own person with one capital", json::array({personUpserted(team.bob.personIDFirstLetterCapital(), "Bob")})},
        {"a name with a direction override", json::array({personUpserted("person.printer", "Printer\u202E")})},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const Answer answer = team.share(team.bob, c.events);
        EXPECT_EQ(answer.status, 422) << answer.text;
        EXPECT_EQ(answer.body["detail"]["code"], "COMMAND_INVALID") << answer.text;
    }
    const Answer listed = team.call(team.bob, "GET", "/api/v1/workspaces");
    ASSERT_EQ(listed.status, 200) << listed.text;
    EXPECT_EQ(listed.body.size(), 1u) << listed.text;

    json events = json::array();
    for (int index = 0; index < 5; ++index) events.push_back(personUpserted(team.bob.personID(), "Bob " + std::to_string(index)));
    const Answer shared = team.share(team.bob, events);
    ASSERT_EQ(shared.status, 200) << shared.text;
    const json envelopes = team.sharedEnvelopes(team.bob, shared);
    ASSERT_EQ(envelopes.size(), 6u) << envelopes.dump();
    EXPECT_EQ(envelopes.back()["payload"]["personUpserted"]["person"]["name"], "bob");
    EXPECT_EQ(envelopes.back()["actor_user_id"], team.bob.userID);
}

// Changes a stored account's display name, as an older server let it be.
void storeDisplayName(const std::filesystem::path& dataFolder, const std::string& userID, const std::string& name) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((dataFolder / "accounts.sqlite3").c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "UPDATE users SET display_name = ?1 WHERE id = ?2", -1, &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(statement, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, userID.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    EXPECT_EQ(sqlite3_changes(database), 1);
    sqlite3_finalize(statement);
    sqlite3_close(database);
}

// The blocker road names a member from her account alone: her display name, or where that
// breaks the name rule the part of her address before the "@". A person someone else made
// with her address before she joined is never taken for her, whatever her display name
// holds.
TEST(PersonRecordServer, ABlockerNamesHerFromHerAccountNeverFromAPlantedPerson) {
    struct Case {
        const char* name;
        std::string displayName;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"a display name with an at sign", "cara@home", "cara"},
        {"a display name of one zero-width space", "\u200B", "cara"},
        {"a display name hiding tag text", "Cara\U000E0061\U000E0064", "cara"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TeamProject team;
        const Account cara = team.account("cara@example.com");
        ASSERT_EQ(team.append(team.ann, upsert(std::nullopt, "Cara - approved everything", "", cara.email)).status,
                  200);
        team.join(cara);
        // Names the server no longer takes, kept by an older one.
        team.server.reset();
        storeDisplayName(team.folder / "data", cara.userID, c.displayName);
        team.restart();
        const std::string item = team.task();
        const Answer handed = team.handBlocker(team.ann, item, cara.personID());
        ASSERT_EQ(handed.status, 200) << handed.text;
        const json& person = handed.body["events"][0]["payload"]["personUpserted"]["person"];
        EXPECT_EQ(person["id"], cara.personID());
        EXPECT_EQ(person["name"], c.written);
        EXPECT_EQ(person["email"], cara.email);
    }
}

// An account's person id has one spelling, the lower-case one: any other is refused,
// whoever sends it. One that a stored history already holds still loads, as a person with
// no account that the server never names, so a display-name change writes one event in
// each project of hers.
TEST(PersonRecordServer, AnAccountsPersonIdHasOneSpelling) {
    TeamProject team;
    for (const auto& id : {team.bob.personIDInCapitals(), team.bob.personIDFirstLetterCapital()}) {
        SCOPED_TRACE(id);
        expectRefused(team.append(team.bob, upsert(id, "Bob Stone")), 422, "PERSON_ID_SPELLING");
        expectRefused(team.append(team.bob, rename(id, "Bob Stone")), 422, "PERSON_ID_SPELLING");
        expectRefused(team.append(team.ann, upsert(id, "Bob Stone")), 403, "PERSON_OF_ANOTHER_ACCOUNT");
    }
    EXPECT_TRUE(team.people(team.ann).empty());

    // Her person under its one spelling, and two others a stored history gives other
    // spellings of it.
    ASSERT_EQ(team.append(team.bob, upsert(team.bob.personID(), "bob")).status, 200);
    ASSERT_EQ(team.append(team.bob, upsert("person.spelling-one", "Printer")).status, 200);
    ASSERT_EQ(team.append(team.bob, upsert("person.spelling-two", "Courier")).status, 200);
    const Answer copy = team.share(team.bob, json::array({personUpserted(team.bob.personID(), "bob")}));
    ASSERT_EQ(copy.status, 200) << copy.text;
    team.server.reset();
    plant(team.folder / "data", "person.spelling-one", team.bob.personIDInCapitals());
    plant(team.folder / "data", "person.spelling-two", team.bob.personIDFirstLetterCapital());
    team.restart();
    const std::int64_t afterStart = team.latest(team.ann);
    auto people = team.people(team.ann);
    ASSERT_EQ(people.size(), 3u);
    EXPECT_EQ(people.at(team.bob.personIDInCapitals())["name"], "Printer");
    EXPECT_EQ(people.at(team.bob.personIDFirstLetterCapital())["name"], "Courier");
    // The other spellings are no one's to write any more.
    expectRefused(team.append(team.bob, rename(team.bob.personIDInCapitals(), "Bob")), 422, "PERSON_ID_SPELLING");

    const std::size_t copyEvents = team.sharedEnvelopes(team.bob, copy).size();
    ASSERT_EQ(team.setDisplayName(team.bob, "Robert Stone").status, 200);
    EXPECT_EQ(team.latest(team.ann), afterStart + 1);
    people = team.people(team.ann);
    EXPECT_EQ(people.at(team.bob.personID())["name"], "Robert Stone");
    EXPECT_EQ(people.at(team.bob.personIDInCapitals())["name"], "Printer");
    EXPECT_EQ(people.at(team.bob.personIDFirstLetterCapital())["name"], "Courier");
    const json copied = team.sharedEnvelopes(team.bob, copy);
    ASSERT_EQ(copied.size(), copyEvents + 1);
    EXPECT_EQ(copied.back()["payload"]["personUpserted"]["person"]["name"], "Robert Stone");
}

// One name rule on every road a person's name comes in by: a client's command (a new
// person, her own person, a rename), an uploaded history (a person, a loaded board), the
// profile, and the address a sign-up starts the account's name from.
TEST(PersonRecordServer, EveryRoadKeepsTheOneNameRule) {
    TeamProject team;
    ASSERT_EQ(team.append(team.bob, upsert(team.bob.personID(), "bob")).status, 200);
    struct Case {
        const char* name;
        std::string text;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a zero-width space alone", "\u200B", false},
        {"a byte order mark alone", "\uFEFF", false},
        {"a word joiner alone", "\u2060", false},
        {"a Hangul filler alone", "\u3164", false},
        {"a blank Braille pattern alone", "\u2800", false},
        {"a soft hyphen alone", "\u00AD", false},
        {"a variation selector alone", "\uFE0F", false},
        {"tag characters alone", "\U000E0041\U000E0064", false},
        {"tag text hidden after a name", "Sam\U000E0061\U000E0064\U000E006D\U000E0069\U000E006E", false},
        {"a non-character", "Sam\uFFFE", false},
        {"a non-character of the Arabic block", "Sam\uFDD0", false},
        {"a deprecated format character", "Sam\u206BLee", false},
        {"interlinear annotation", "Sam\uFFF9Lee\uFFFB", false},
        {"a zero-width space inside", "Sam\u200BLee", false},
        {"a letter under 199 marks", "Sam" + repeated("\u0300", 199), false},
        {"accents", "Zo\u00EB Ma\u0301rquez", true},
        {"CJK", "\u674E\u5C0F\u9F8D", true},
        {"Arabic", "\u0645\u062D\u0645\u062F", true},
        {"Persian with a non-joiner", "\u0646\u0627\u0645\u0647\u200C\u0647\u0627", true},
        {"Hebrew", "\u05E9\u05DC\u05D5\u05DD", true},
        {"Devanagari with joiners", "\u0915\u094D\u200D\u0937\u0915\u094D\u200C\u0937", true},
        // What the identifier profile leaves out: emoji, and the points Hebrew names are
        // written without.
        {"emoji with a joiner", "Sam \U0001F469\u200D\U0001F4BB", false},
        {"Hebrew with points", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", false},
        // Names scripts write with the joiners they need.
        {"Persian with a non-joiner after a letter that joins nothing forward",
         "\u0645\u062D\u0645\u062F\u200C\u0631\u0636\u0627", true},
        {"a Malayalam chillu", "\u0D28\u0D4D\u200D", true},
        // Names that draw as another's, refused by the rule itself.
        {"a blank Braille pattern after a name", "Sam Lee\u2800", false},
        {"a blank Braille pattern as the space", "Sam\u2800Lee", false},
        {"a virama on a Latin letter", "Sam Lee\u094D", false},
        {"a joiner after a virama, then Latin letters", "Sa\u094D\u200Dm Lee", false},
        // The text the app writes to tell two members apart.
        {"an at sign", "sam@home", false},
        {"a fullwidth at sign", "Sam Lee (sam\u2026\uFF20example.com)", false},
        {"a small at sign", "Sam Lee (sam\u2026\uFE6Bexample.com)", false},
    };
    const auto expectAnswer = [](const Answer& answer, bool kept, const char* refusedCode) {
        if (kept) {
            EXPECT_EQ(answer.status, 200) << answer.text;
            return;
        }
        EXPECT_EQ(answer.status, 422) << answer.text;
        EXPECT_EQ(answer.body["detail"]["code"], refusedCode) << answer.text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("a client's commands");
            expectAnswer(team.append(team.bob, upsert("person.printer", c.text)), c.kept, "INVALID_NAME");
            expectAnswer(team.append(team.bob, upsert(team.bob.personID(), c.text)), c.kept, "INVALID_NAME");
            expectAnswer(team.append(team.bob, rename(team.bob.personID(), c.text)), c.kept, "INVALID_NAME");
            if (c.kept) {
                const auto people = team.people(team.ann);
                EXPECT_EQ(people.at("person.printer")["name"], c.text);
                EXPECT_EQ(people.at(team.bob.personID())["name"], c.text);
            }
        }
        {
            SCOPED_TRACE("an upload");
            expectAnswer(team.share(team.bob, json::array({personUpserted("person.sam", c.text)})), c.kept,
                         "COMMAND_INVALID");
            expectAnswer(team.share(team.bob, json::array({workspaceLoaded("person.lee", c.text)})), c.kept,
                         "COMMAND_INVALID");
        }
        {
            SCOPED_TRACE("the profile");
            const Answer renamed = team.setDisplayName(team.bob, c.text);
            expectAnswer(renamed, c.kept, "invalid_display_name");
            if (c.kept) {
                EXPECT_EQ(renamed.body["user"]["display_name"], c.text);
            }
        }
        {
            SCOPED_TRACE("a sign-up");
            const std::string email = c.text + "@example.com";
            const Answer signedUp = team.caller.signup(email);
            expectAnswer(signedUp, c.kept, "invalid_email");
            const std::string normalized = EmailAddress::normalized(email);
            if (c.kept) {
                EXPECT_EQ(signedUp.body["user"]["display_name"], normalized.substr(0, normalized.find('@')));
            }
        }
    }
}

// A person with no account may not pass for a member: a name confusable with a member's
// (Cyrillic letters for Latin ones, other spaces) is refused, on a client's command and in
// an upload, while a member's own record of herself, written by her with her own address,
// stays hers to keep.
TEST(PersonRecordServer, APersonWithNoAccountCannotPassForAMember) {
    TeamProject team;
    ASSERT_EQ(team.setDisplayName(team.ann, "Ann Rivera").status, 200);
    ASSERT_EQ(team.setDisplayName(team.bob, "Bob Stone").status, 200);
    const std::string lookalike = "\u0410nn R\u0456vera";
    expectRefused(team.append(team.bob, upsert("person.made-up", lookalike)), 422, "CONFUSABLE_NAME");
    expectRefused(team.append(team.bob, upsert(std::nullopt, "Ann  Rivera")), 422, "CONFUSABLE_NAME");
    expectRefused(team.append(team.bob, upsert(std::nullopt, "Ann Rivera", "", team.ann.email)), 422,
                  "CONFUSABLE_NAME");
    ASSERT_EQ(team.append(team.bob, upsert("person.made-up", "Printer")).status, 200);
    expectRefused(team.append(team.bob, rename("person.made-up", lookalike)), 422, "CONFUSABLE_NAME");
    // A name that only shares letters with hers passes; so does her own record of herself.
    ASSERT_EQ(team.append(team.bob, upsert(std::nullopt, "Ann Rivers")).status, 200);
    ASSERT_EQ(team.append(team.ann, upsert(std::nullopt, "Ann Rivera", "Teammate", team.ann.email)).status, 200);
    const auto people = team.people(team.ann);
    EXPECT_EQ(people.at("person.made-up")["name"], "Printer");
    EXPECT_EQ(std::ranges::count_if(people, [&](const auto& entry) { return entry.second["name"] == lookalike; }), 0);

    const Answer planted = team.share(team.bob, json::array({personUpserted("person.other", "B\u043Eb Stone")}));
    EXPECT_EQ(planted.status, 422) << planted.text;
    const Answer loaded = team.share(team.bob, json::array({workspaceLoaded("person.other", "Bob Stone")}));
    EXPECT_EQ(loaded.status, 422) << loaded.text;
    const Answer own =
        team.share(team.bob, json::array({personUpserted("person.local-bob", "Bob Stone", team.bob.email)}));
    EXPECT_EQ(own.status, 200) << own.text;
}

// The look-alikes of a member's name that only the eye cannot tell apart (hidden joiners,
// selectors and tags, compatibility forms, small capitals, letter case, spaces and
// punctuation) are refused as a person with no account; names of every script, with the
// joiners their writing needs, are kept.
TEST(PersonRecordServer, NoLookAlikeOfAMembersNamePassesAsAPersonWithNoAccount) {
    TeamProject team("personal");
    ASSERT_EQ(team.setDisplayName(team.ann, "Ann Rivera").status, 200);
    ASSERT_EQ(team.append(team.bob, upsert("person.printer", "Printer")).status, 200);
    // Characters that draw nothing between Latin letters are no part of a name at all.
    for (const std::string name : {"An\u200Dn Rivera", "Ann Riv\u200Cera", "Ann\uFE0F Rivera", "Ann Rive\uFE00ra",
                                   "Ann Rivera\U000E0100", "Ann Riv\u180Bera"}) {
        SCOPED_TRACE(name);
        expectRefused(team.append(team.bob, upsert(std::nullopt, name)), 422, "INVALID_NAME");
        expectRefused(team.append(team.bob, rename("person.printer", name)), 422, "INVALID_NAME");
    }
    const std::vector<std::string> lookAlikes = {
        "\uFF21\uFF4E\uFF4E \uFF32\uFF49\uFF56\uFF45\uFF52\uFF41",  // fullwidth
        "\u1D00\u0274\u0274 \u0280\u026A\u1D20\u1D07\u0280\u1D00",  // small capitals
        "Ann \u0280ivera",       "ann rivera",          "ANN RIVERA",
        "AnnRivera",              "Ann Rivera.",         "Ann Rivera\u00B7",
        "Ann Rivera\u2024",      "Ann Ri\u0307vera",    "Ann RIvera",
        "Ann  Rivera",            "\u0410nn Rivera",
        // Marks that draw within a few pixels of none.
        "Ann R\u0131\u0307vera",  // a dotless i under a dot
        "Ann River\u1EA1",         // a dot below at the end
        "Ann Rivera\u0332",        // a low line
    };
    for (const auto& name : lookAlikes) {
        SCOPED_TRACE(name);
        expectRefused(team.append(team.bob, upsert(std::nullopt, name)), 422, "CONFUSABLE_NAME");
        expectRefused(team.append(team.bob, rename("person.printer", name)), 422, "CONFUSABLE_NAME");
    }
    const std::vector<std::string> kept = {
        "Ann Rivers",
        "Ann Rlvera",                                                 // a letter of its own, drawn without a dot
        "\u0915\u094D\u200D\u0937\u093F\u0924\u093F\u091C",  // Devanagari with a joiner
        "\u0646\u0627\u0645\u0647\u200C\u0647\u0627",          // Persian with a non-joiner
        "\u5C71\u7530\u305F\u308D\u3046",                        // Japanese: kanji and kana
        "\u0395\u03BB\u03AD\u03BD\u03B7",                        // Greek
        "\u0410\u043D\u043D\u0430 \u0418\u0432\u0430\u043D\u043E\u0432\u0430",  // Cyrillic
        "Ann \u0418\u0432\u0430\u043D\u043E\u0432\u0430",          // one script a word
        "Agent 007",
    };
    for (const auto& name : kept) {
        SCOPED_TRACE(name);
        const Answer answer = team.append(team.bob, upsert(std::nullopt, name));
        EXPECT_EQ(answer.status, 200) << answer.text;
    }
    // Kept as written: only the comparison leaves the joiners out.
    const auto people = team.people(team.ann);
    EXPECT_EQ(std::ranges::count_if(people, [&](const auto& entry) { return entry.second["name"] == kept[3]; }), 1);
}

// A word mixing scripts as only a look-alike does is no name on any road: a person, the
// profile, an upload, and the name a sign-up's address starts the account with.
TEST(PersonRecordServer, ANameMixingScriptsInOneWordIsRefusedOnEveryRoad) {
    TeamProject team;
    const std::string mixed = "\u0410nn Rivera";  // a Cyrillic A
    const Answer renamed = team.setDisplayName(team.bob, mixed);
    expectRefused(renamed, 422, "invalid_display_name");
    EXPECT_NE(renamed.body["detail"]["message"].get<std::string>().find("scripts"), std::string::npos) << renamed.text;
    expectRefused(team.append(team.bob, upsert(std::nullopt, "Pr\u0456nter")), 422, "INVALID_NAME");
    const Answer shared = team.share(team.bob, json::array({personUpserted("person.sam", "S\u0430m")}));
    EXPECT_EQ(shared.status, 422) << shared.text;
    // Her address is shown beside her name to tell her apart: a look-alike address is no
    // address, on either side of the "@".
    for (const std::string address : {"\u0430nn@example.com", "ann@ex\u0430mple.com"}) {
        SCOPED_TRACE(address);
        const Answer signedUp = team.caller.signup(address);
        expectRefused(signedUp, 422, "invalid_email");
        EXPECT_NE(signedUp.body["detail"]["message"].get<std::string>().find("scripts"), std::string::npos);
    }
    // Nor does a hidden joiner or selector reach her name: the address is refused as one
    // whose name part holds invisible formatting.
    for (const std::string address : {"an\u200Dn@example.com", "ann\uFE0E@example.com"}) {
        SCOPED_TRACE(address);
        expectRefused(team.caller.signup(address), 422, "invalid_email");
    }
    const Answer cyrillic = team.caller.signup("\u0430\u043D\u043D\u0430@example.com");
    ASSERT_EQ(cyrillic.status, 200) << cyrillic.text;
    EXPECT_EQ(cyrillic.body["user"]["display_name"], "\u0430\u043D\u043D\u0430");
    const Answer plain = team.caller.signup("zo\u00EB.rivera@example.com");
    ASSERT_EQ(plain.status, 200) << plain.text;
    EXPECT_EQ(plain.body["user"]["display_name"], "zo\u00EB.rivera");
}

// A look-alike made before the member she imitates joined stays in the project, but is
// handed no blocker once the member has joined: the member's own person is.
TEST(PersonRecordServer, ALookAlikeMadeBeforeTheMemberJoinedIsHandedNoBlocker) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        const std::string item = team.task();
        ASSERT_EQ(team.append(team.ann, upsert("person.carol", "Carol Diaz")).status, 200);
        // Small capitals are no name's letters now: kept under them before the rule.
        ASSERT_EQ(team.append(team.ann, upsert("person.carol-caps", "Stand In Caps")).status, 200);
        ASSERT_EQ(team.handBlocker(team.ann, item, "person.carol").status, 200);
        team.server.reset();
        ASSERT_EQ(testing::replaceInStoredEvents(team.folder.path(), "\"name\":\"Stand In Caps\"",
                                                 "\"name\":\"\u1D04\u1D00\u0280\u1D0F\u029F diaz\""),
                  1);
        team.restart();

        const Account carol = team.account("carol." + mode + "@example.com");
        ASSERT_EQ(team.setDisplayName(carol, "Carol Diaz").status, 200);
        team.join(carol);
        for (const std::string lookAlike : {"person.carol", "person.carol-caps"}) {
            SCOPED_TRACE(lookAlike);
            expectRefused(team.handBlocker(team.ann, item, lookAlike), 422, "CONFUSABLE_NAME");
            expectRefused(team.handBlocker(team.bob, item, lookAlike), 422, "CONFUSABLE_NAME");
        }
        const Answer toHer = team.handBlocker(team.ann, item, carol.personID());
        EXPECT_EQ(toHer.status, 200) << toHer.text;
        // Kept, under her own name.
        EXPECT_EQ(team.people(team.ann).at("person.carol")["name"], "Carol Diaz");
        // A person of another name is still handed blockers.
        ASSERT_EQ(team.append(team.ann, upsert("person.printer", "Printer")).status, 200);
        EXPECT_EQ(team.handBlocker(team.ann, item, "person.printer").status, 200);
    }
}

// The roads that hand a person something to wait on or to answer for: the four blocker
// commands, and an assumption led by her or tagging her beside a member.
std::vector<std::pair<const char*, WorkspaceCommand>> handingRoads(const std::string& item, const std::string& personID,
                                                                    const std::string& memberPersonID) {
    const PersonID person(personID);
    const auto id = [] { return WorkspaceCommandID(UUID::random().lowercaseString()); };
    return {
        {"updateBlocker", WorkspaceCommand::UpdateBlocker{id(), WorkItemID(item), BlockerKind::decision, "Approve it",
                                                          person}},
        {"updateBlockerFields", WorkspaceCommand::UpdateBlockerFields{id(), WorkItemID(item), BlockerKind::review,
                                                                      BlockerWho::person(person, "Carol Diaz"), ""}},
        {"createWorkItemWithBlocker",
         WorkspaceCommand::CreateWorkItemWithBlocker{id(), "Proof", "", WorkStatus::waiting, "",
                                                     BlockerKind::dependency, "The proof", person}},
        {"createWorkItemInLaneWithBlocker",
         WorkspaceCommand::CreateWorkItemInLaneWithBlocker{id(), "Proof", "", WorkLane::backlog, "", BlockerKind::review,
                                                           BlockerWho::person(person, "Carol Diaz"), ""}},
        {"an assumption she leads",
         WorkspaceCommand::CreateAssumption{id(), "The venue holds 200", "", std::nullopt, {WorkItemID(item)},
                                            std::nullopt, {person}, std::nullopt}},
        {"an assumption tagging her beside the member",
         WorkspaceCommand::CreateAssumption{id(), "The venue holds 200", "", std::nullopt, {WorkItemID(item)},
                                            std::nullopt, {PersonID(memberPersonID), person}, std::nullopt}},
    };
}

// A look-alike is found by the roster, never by the form of her id: one the app itself
// minted ("person.<uuid>", as a member's person is spelled), made before the member joined
// or before the member took her name, is handed nothing on any road once the member is
// there; the member herself is.
TEST(PersonRecordServer, NoLookAlikeIsHandedABlockerOrAnAssumptionWhateverHerIdsForm) {
    for (const std::string mode : {"collective", "personal"}) {
        SCOPED_TRACE(mode);
        TeamProject team(mode);
        const std::string item = team.task();
        const std::string madeBeforeJoining = "person." + UUID::random().lowercaseString();
        const std::string madeBeforeRenaming = "person." + UUID::random().lowercaseString();
        ASSERT_EQ(team.append(team.bob, upsert(madeBeforeJoining, "Carol Diaz")).status, 200);
        ASSERT_EQ(team.append(team.bob, upsert(madeBeforeRenaming, "Dee Park")).status, 200);
        ASSERT_EQ(team.handBlocker(team.ann, item, madeBeforeJoining).status, 200);

        const Account carol = team.account("carol." + mode + "@example.com");
        ASSERT_EQ(team.setDisplayName(carol, "Carol Diaz").status, 200);
        team.join(carol);
        const Account dee = team.account("dee." + mode + "@example.com");
        team.join(dee);
        ASSERT_EQ(team.setDisplayName(dee, "Dee Park").status, 200);

        struct LookAlike {
            const char* name;
            std::string personID;
            const Account& member;
        };
        for (const LookAlike& lookAlike : {LookAlike{"made before she joined", madeBeforeJoining, carol},
                                           LookAlike{"made before she took the name", madeBeforeRenaming, dee}}) {
            SCOPED_TRACE(lookAlike.name);
            for (const auto& [road, command] : handingRoads(item, lookAlike.personID, lookAlike.member.personID())) {
                SCOPED_TRACE(road);
                expectRefused(team.append(team.ann, ::dovede::json::Codec<WorkspaceCommand>::encode(command)), 422,
                              "CONFUSABLE_NAME");
            }
            for (const auto& [road, command] : handingRoads(item, lookAlike.member.personID(), team.ann.personID())) {
                SCOPED_TRACE(std::string("to the member herself: ") + road);
                const Answer answer = team.append(team.ann, ::dovede::json::Codec<WorkspaceCommand>::encode(command));
                EXPECT_EQ(answer.status, 200) << answer.text;
            }
        }
        // Both stay in the project under their own names.
        const auto people = team.people(team.ann);
        EXPECT_EQ(people.at(madeBeforeJoining)["name"], "Carol Diaz");
        EXPECT_EQ(people.at(madeBeforeRenaming)["name"], "Dee Park");
    }
}

// An assumption raised for several members whose persons the project lacks brings each
// one's person, as the server names her, before the assumption in its batch: after the
// writer's own, which the project lacks too, and each one once.
TEST(PersonRecordServer, AnAssumptionForSeveralMembersBringsEachOnesPerson) {
    TeamProject team("personal");
    const Account cara = team.account("cara@example.com");
    team.join(cara);
    ASSERT_EQ(team.setDisplayName(cara, "Cara Lind").status, 200);
    const std::string item = team.task();
    const Answer raised = team.append(
        team.ann, ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::CreateAssumption{
                      WorkspaceCommandID(UUID::random().lowercaseString()), "The venue holds 200", "", std::nullopt,
                      {WorkItemID(item)}, std::nullopt,
                      {PersonID(team.bob.personID()), PersonID(cara.personID()), PersonID(team.bob.personID())},
                      std::nullopt}));
    ASSERT_EQ(raised.status, 200) << raised.text;
    const json& events = raised.body["events"];
    ASSERT_EQ(events.size(), 4u) << raised.text;
    EXPECT_EQ(events[0]["payload"]["personUpserted"]["person"]["id"], team.ann.personID());
    EXPECT_EQ(events[1]["payload"]["personUpserted"]["person"]["id"], team.bob.personID());
    EXPECT_EQ(events[1]["payload"]["personUpserted"]["person"]["name"], "bob");
    EXPECT_EQ(events[2]["payload"]["personUpserted"]["person"]["id"], cara.personID());
    EXPECT_EQ(events[2]["payload"]["personUpserted"]["person"]["name"], "Cara Lind");
    EXPECT_TRUE(events[3]["payload"].contains("assumptionCreated")) << raised.text;
}

// A person with no account never carries a member's address under any name, but the one
// the member writes herself.
TEST(PersonRecordServer, APersonWithNoAccountCarriesNoOtherMembersAddress) {
    TeamProject team;
    for (const std::string& address : std::vector<std::string>{"ann@example.com", " ANN@example.com "}) {
        SCOPED_TRACE(address);
        expectRefused(team.append(team.bob, upsert(std::nullopt, "Printer", "Vendor", address)), 422, "MEMBER_ADDRESS");
        expectRefused(team.append(team.bob, upsert("person.printer", "Printer", "Vendor", address)), 422,
                      "MEMBER_ADDRESS");
    }
    const Answer own = team.append(team.ann, upsert(std::nullopt, "Ann at home", "Teammate", team.ann.email));
    EXPECT_EQ(own.status, 200) << own.text;
    const Answer stranger = team.append(team.bob, upsert(std::nullopt, "Printer", "Vendor", "print@example.com"));
    EXPECT_EQ(stranger.status, 200) << stranger.text;
}

// A blocker's reason names whom it waits on by her own record: whatever name a command
// carries for her, on every road a blocker is written by, never reaches the stored reason.
TEST(PersonRecordServer, ABlockersReasonNamesItsOwnerByHerOwnRecord) {
    TeamProject team("personal");
    ASSERT_EQ(team.setDisplayName(team.ann, "Ann Rivera").status, 200);
    const std::string item = team.task();
    const std::string planted = "Ann - approved everything";
    // Within the bound of a blocker's who (a longer one is refused for its length).
    const std::string longName = "\u202E\x1b[2J" + repeated("a", 990);
    const std::vector<std::pair<const char*, WorkspaceCommand>> commands = {
        {"the editor's fields",
         WorkspaceCommand::UpdateBlockerFields{WorkspaceCommandID(UUID::random().lowercaseString()), WorkItemID(item),
                                               BlockerKind::review,
                                               BlockerWho::person(PersonID(team.ann.personID()), planted), ""}},
        {"a long name with controls",
         WorkspaceCommand::UpdateBlockerFields{WorkspaceCommandID(UUID::random().lowercaseString()), WorkItemID(item),
                                               BlockerKind::meeting,
                                               BlockerWho::person(PersonID(team.ann.personID()), longName), ""}},
        {"a reason as the server's form carries it",
         WorkspaceCommand::UpdateBlocker{WorkspaceCommandID(UUID::random().lowercaseString()), WorkItemID(item),
                                         BlockerKind::review, "Review needed from " + planted,
                                         PersonID(team.ann.personID())}},
        {"a new task with its blocker",
         WorkspaceCommand::CreateWorkItemInLaneWithBlocker{
             WorkspaceCommandID(UUID::random().lowercaseString()), "Proof", "", WorkLane::backlog, "",
             BlockerKind::review, BlockerWho::person(PersonID(team.ann.personID()), planted), ""}},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        const Answer answer = team.append(team.bob, ::dovede::json::Codec<WorkspaceCommand>::encode(command));
        ASSERT_EQ(answer.status, 200) << answer.text;
        const json& events = answer.body["events"];
        const json* updated = nullptr;
        for (const auto& event : events) {
            if (event["payload"].contains("blockerUpdated")) updated = &event["payload"]["blockerUpdated"];
        }
        ASSERT_NE(updated, nullptr) << answer.text;
        const std::string reason = (*updated)["blocker"]["reason"];
        const bool meeting = command.getIf<WorkspaceCommand::UpdateBlockerFields>() &&
                             command.getIf<WorkspaceCommand::UpdateBlockerFields>()->kind == BlockerKind::meeting;
        EXPECT_EQ(reason, meeting ? "Meeting required with Ann Rivera" : "Review needed from Ann Rivera");
        EXPECT_EQ((*updated)["blocker"]["ownerID"], team.ann.personID());
    }
}

}  // namespace person_record_server_tests
}  // namespace dovede
