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
#include "core/support/identity/Uuid.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"

// Who may name a shared project's people, over HTTP against the development server in this
// process: a member's person is the server's to name from her account, or hers to change;
// every name the server keeps is one line of visible text of bounded length.
namespace dovede {
namespace person_record_server_tests {

using json = nlohmann::json;
using Answer = testing::DevServerAnswer;

struct Account {
    std::string email;
    std::string token;
    std::string userID;
    std::string personID() const { return "person." + UUID::parse(userID)->lowercaseString(); }
};

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t index = 0; index < times; ++index) out += piece;
    return out;
}

json upsert(const std::optional<std::string>& personID, const std::string& name, const std::string& role = "") {
    return ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::UpsertPerson{
        WorkspaceCommandID(UUID::random().lowercaseString()),
        personID ? std::optional(PersonID(*personID)) : std::nullopt, name, role, std::nullopt});
}

json rename(const std::string& personID, const std::string& name) {
    return ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::RenamePerson{
        WorkspaceCommandID(UUID::random().lowercaseString()), PersonID(personID), name});
}

// Ann's shared project, which Bob joined.
struct TeamProject : testing::InProcessDevServer {
    Account ann = account("ann@example.com");
    Account bob = account("bob@example.com");
    json workspace;

    explicit TeamProject(const std::string& mode = "collective") {
        const Answer created = call(ann, "POST", "/api/v1/workspaces",
                                    json{{"name", "Launch"}, {"board_mode", mode},
                                         {"client_creation_id", UUID::random().lowercaseString()}});
        if (created.status != 200) throw std::runtime_error("create failed: " + created.text);
        workspace = created.body;
        const Answer invited = call(ann, "POST", "/api/v1/workspaces/" + workspaceID() + "/invites",
                                    json{{"email", bob.email}});
        if (invited.status != 200) throw std::runtime_error("invite failed: " + invited.text);
        const Answer accepted =
            call(bob, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
    }

    Account account(const std::string& email) {
        const Answer signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return Account{email, signedUp.body["access_token"], signedUp.body["user"]["id"]};
    }
    Answer call(const Account& who, std::string method, std::string path, std::optional<json> body = {}) {
        return caller.call(std::move(method), std::move(path), std::move(body), who.token);
    }
    std::string workspaceID() const { return workspace["id"]; }
    std::string projectID() const { return workspace["projects"][0]["id"]; }
    std::string eventsPath() const { return "/api/v1/workspaces/" + workspaceID() + "/projects/" + projectID() + "/events"; }
    std::string contract() const {
        return workspace["projects"][0]["board_mode"] == "collective" ? "dovede.lifecycle.v3" : "dovede.lifecycle.v2";
    }
    json envelopes(const Account& who) { return call(who, "GET", eventsPath() + "?after_sequence=0").body; }
    std::int64_t latest(const Account& who) {
        const json all = envelopes(who);
        return all.empty() ? 0 : all.back()["server_sequence"].get<std::int64_t>();
    }
    Answer append(const Account& who, const json& command) {
        return call(who, "POST", eventsPath(),
                    json{{"base_sequence", latest(who)}, {"command", command}, {"producer_contract", contract()}});
    }
    // The project's people as the log names them, the last write of each id winning.
    std::map<std::string, json> people(const Account& who) {
        std::map<std::string, json> out;
        for (const auto& envelope : envelopes(who)) {
            const json& payload = envelope["payload"];
            if (payload.contains("personUpserted")) {
                const json& person = payload["personUpserted"]["person"];
                out[person["id"].get<std::string>()] = person;
            }
        }
        return out;
    }
    // A task of Ann's, for blockers to be set on.
    std::string task() {
        const Answer created =
            append(ann, ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::CreateWorkItem{
                            WorkspaceCommandID(UUID::random().lowercaseString()), "Print the poster", "",
                            WorkStatus::backlog, ""}));
        if (created.status != 200) throw std::runtime_error("task failed: " + created.text);
        return created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    }
    Answer handBlocker(const Account& from, const std::string& itemID, const std::string& ownerID) {
        return append(from, ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::UpdateBlocker{
                                WorkspaceCommandID(UUID::random().lowercaseString()), WorkItemID(itemID),
                                BlockerKind::decision, "Approve the proof", PersonID(ownerID)}));
    }
};

void expectRefused(const Answer& answer, long status, const std::string& code) {
    EXPECT_EQ(answer.status, status) << answer.text;
    ASSERT_TRUE(answer.body.is_object() && answer.body["detail"].is_object()) << answer.text;
    EXPECT_EQ(answer.body["detail"]["code"], code) << answer.text;
    EXPECT_FALSE(answer.body["detail"]["message"].get<std::string>().empty());
}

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

// A local project shared with a person under an account's id (a copy of a project shared
// before) keeps no name for that account but the server's.
TEST(PersonRecordServer, AnUploadedPersonUnderAnAccountsIdIsNamedByTheServer) {
    TeamProject team;
    const auto event = [](const std::string& id, const std::string& name) {
        const std::string eventID = "event." + UUID::random().lowercaseString();
        const std::string commandID = UUID::random().lowercaseString();
        return json{{"event_id", eventID},
                    {"command_id", commandID},
                    {"payload",
                     {{"personUpserted",
                       {{"id", eventID},
                        {"commandID", commandID},
                        {"at", "2026-01-01T00:00:00Z"},
                        {"person", {{"id", id}, {"name", name}, {"role", "Teammate"}}}}}}}};
    };
    const auto share = [&](const json& events) {
        return team.call(team.bob, "POST", "/api/v1/workspaces/share-local-project",
                         json{{"workspace_name", "Copy"},
                              {"board_mode", "personal"},
                              {"project", {{"client_project_id", UUID::random().lowercaseString()}, {"name", "Copy"}}},
                              {"events", events}});
    };
    const Answer hostile = share(json::array({event("person.printer", "Printer\u202E")}));
    EXPECT_EQ(hostile.status, 422) << hostile.text;

    const Answer shared = share(json::array({event(team.ann.personID(), "Ann (owner)")}));
    ASSERT_EQ(shared.status, 200) << shared.text;
    const std::string path = "/api/v1/workspaces/" + shared.body["id"].get<std::string>() + "/projects/" +
                             shared.body["projects"][0]["id"].get<std::string>() + "/events?after_sequence=0";
    const json envelopes = team.call(team.bob, "GET", path).body;
    ASSERT_FALSE(envelopes.empty());
    EXPECT_EQ(envelopes.back()["payload"]["personUpserted"]["person"]["name"], "ann");
}

}  // namespace person_record_server_tests
}  // namespace dovede
