/*
 * Drives the development server through its HTTP routes and checks what it stores, what it refuses
 * and what it shows to whom. Apart from the one that kills a server process, the tests start a
 * WorkspaceServer in this process and speak to it as signed-up Accounts. Commands go through
 * append, whose base sequence has to match the log's latest number: an accepted command moves that
 * number on and a refused one leaves it, so the numbers in a test depend on the order of its
 * steps. Refusals are judged by expectError. Tests that depend on time move server.now, which ages
 * access tokens and links alike.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/teams/SharedTeam.hpp"
#include "core/models/teams/SharedTeamJson.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/sharing/SharedWorkspaceJson.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/DevServer.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/ScratchFolder.hpp"
#include "support/TestedPrograms.hpp"

namespace dovede {
namespace workspace_server_tests {

using devserver::DevServer;
using devserver::DevServerOptions;
using json = nlohmann::json;
using Answer = testing::DevServerAnswer;

// Encodes through the app's own codec, so the server is sent the shape the app would send. The
// title goes out as given, which lets a test send one of blanks only. The command id matters:
// sending the same id again counts as a retry, so a new task needs a new id.
json createCommand(const std::string& commandID, const std::string& title) {
    return ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::CreateWorkItem{
        WorkspaceCommandID(commandID), title, "", WorkStatus::backlog, ""});
}

// Fits the commands that need nothing but a task, such as claimWorkItem, releaseWorkItem and
// clearBlocker. The kind is the single key of the outer object, and the ids sit beneath it.
json itemCommand(const std::string& kind, const std::string& commandID, const std::string& itemID) {
    return json{{kind, {{"commandID", commandID}, {"itemID", itemID}}}};
}

// Gives a new id at each call. Used as a creation id it therefore asks for a new workspace or
// project; a test of a retry has to keep the value and send it twice.
std::string lowerUUID() { return UUID::random().lowercaseString(); }

// One signed-up account and its access token.
struct Account {
    std::string email;
    std::string token;
    std::string userID;
};

// The server in-process, with the steps every workspace test takes.
struct WorkspaceServer : testing::InProcessDevServer {
    // Throws when the signup fails, so a broken setup ends the test there and does not appear
    // later as a puzzling 401. The token is the one given at signup and expires with the server's
    // clock; a test that moves the clock far has to sign in again.
    Account account(const std::string& email) {
        const Answer signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        return Account{email, signedUp.body["access_token"], signedUp.body["user"]["id"]};
    }
    // Sends the request under the account's token and returns whatever came back, without judging
    // it, because refusals are as often the point as successes.
    Answer call(const Account& who, std::string method, std::string path, std::optional<json> body = {}) {
        return caller.call(std::move(method), std::move(path), std::move(body), who.token);
    }
    // A new workspace of `who`; its reply.
    json workspace(const Account& who, const std::string& mode = "personal", const std::string& name = "Launch") {
        // Each call makes a fresh creation id, so two calls with equal arguments give two
        // workspaces and not the same one twice.
        const Answer created = call(who, "POST", "/api/v1/workspaces",
                                    json{{"name", name}, {"board_mode", mode}, {"client_creation_id", lowerUUID()}});
        if (created.status != 200) throw std::runtime_error("create failed: " + created.text);
        return created.body;
    }
    // Takes the first project of the workspace, which is the only one a newly created workspace
    // has. The workspace is the JSON the server returned, so the reply to a share or an import
    // listing works here as well.
    std::string eventsPath(const json& workspace) {
        return "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
               workspace["projects"][0]["id"].get<std::string>() + "/events";
    }
    // `base` is the last sequence the sender claims to have seen: 0 for an empty log, and one more
    // after each recorded event. The answer is returned unjudged, so a caller that needs the
    // append to succeed has to check its status.
    Answer append(const Account& who, const json& workspace, std::int64_t base, const json& command,
                  const std::string& contract = "") {
        // The board's mode picks the default contract: v3 for a collective board and v2 for a
        // personal one. A contract passed by the caller wins, which is how a test sends the wrong
        // one for a board.
        const std::string mode = workspace["projects"][0]["board_mode"];
        return call(who, "POST", eventsPath(workspace),
                    json{{"base_sequence", base},
                         {"command", command},
                         {"producer_contract", contract.empty() ? (mode == "collective" ? "dovede.lifecycle.v3"
                                                                                         : "dovede.lifecycle.v2")
                                                                : contract}});
    }
    // `member` joins `owner`'s workspace through an invitation.
    void join(const Account& owner, const json& workspace, const Account& member) {
        // Joining takes two requests by two accounts: the owner invites the address, then the
        // member accepts the invitation's id. Either one failing throws, so a test never goes on
        // with a member who is not one. Joining adds nothing to the project's log, so the base
        // sequence stays as it was.
        const Answer invited = call(owner, "POST", "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/invites",
                                    json{{"email", member.email}});
        if (invited.status != 200) throw std::runtime_error("invite failed: " + invited.text);
        const Answer accepted =
            call(member, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
    }
};

// Checks the shape of a refusal as well as its status: a detail object with a message in words
// and, when the caller names one, a code. Passing nullopt leaves the code unchecked. The two
// ASSERT lines leave only this helper when they fail, so they stop the lookups below them but not
// the calling test.
void expectError(const Answer& answer, long status, const std::optional<std::string>& code) {
    EXPECT_EQ(answer.status, status) << answer.text;
    ASSERT_TRUE(answer.body.is_object()) << answer.text;
    ASSERT_TRUE(answer.body["detail"].is_object()) << answer.text;
    EXPECT_TRUE(answer.body["detail"]["message"].is_string()) << answer.text;
    if (code) { EXPECT_EQ(answer.body["detail"]["code"], *code) << answer.text; }
}

// A refused request: what it was, what came back, and the status and code it must carry.
struct ErrorCase {
    // Goes into SCOPED_TRACE, so a failure says which request of the list it belongs to.
    std::string name;
    Answer answer;
    long status;
    std::optional<std::string> code;
};

// Only judges answers already received. The requests went out while the list was being built, from
// first to last, so all of them have run before the first one is checked, and one failing check
// does not keep the others from being made.
void expectErrors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectError(c.answer, c.status, c.code);
    }
}

// Runs once for each board mode and checks the reply twice over: as raw JSON, for the fields a
// client depends on, and through the app's own decoder, which throws if the reply is not a
// workspace it can read.
TEST(WorkspaceServer, CreatedWorkspacesReadAsTheAppReadsThemAndCreationIsIdempotent) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    // A new personal board starts at event contract version 2 and a collective one at 3, matching
    // the v2 and v3 contracts that append sends for them.
    for (const auto& [mode, version] : std::vector<std::pair<std::string, int>>{{"personal", 2}, {"collective", 3}}) {
        SCOPED_TRACE(mode);
        // The creation id is made once and kept in the body, so sending the body again is a true
        // retry. The blanks around the name are there to be trimmed: " Launch " is stored as
        // "Launch".
        const json body = {{"name", " Launch "}, {"board_mode", mode}, {"client_creation_id", lowerUUID()}};
        const Answer first = server.call(ann, "POST", "/api/v1/workspaces", body);
        ASSERT_EQ(first.status, 200) << first.text;
        const SharedWorkspace decoded = ::dovede::json::Codec<SharedWorkspace>::decode(first.body);
        EXPECT_EQ(decoded.name, "Launch");
        ASSERT_EQ(decoded.projects.size(), 1u);
        EXPECT_EQ(first.body["projects"][0]["board_mode"], mode);
        EXPECT_EQ(first.body["projects"][0]["event_contract_version"], version);
        EXPECT_EQ(first.body["projects"][0]["latest_sequence"], 0);
        EXPECT_EQ(first.body["role"], "owner");
        ASSERT_EQ(first.body["members"].size(), 1u);
        EXPECT_EQ(first.body["members"][0]["email"], "ann@example.com");
        // A retry after a lost answer gets the same workspace, not a second one.
        const Answer again = server.call(ann, "POST", "/api/v1/workspaces", body);
        EXPECT_EQ(again.body["id"], first.body["id"]);
    }
    // Four creations were sent, two for each mode, and two workspaces exist. Comparing ids alone
    // would not show a second copy made and left unmentioned.
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body.size(), 2u);
}

// Sends a request to each listed route twice, once with no token and once with an altered one, and
// expects 401 both times. Ann's workspace exists throughout, so that a route that let the request
// through would have something real to act on.
TEST(WorkspaceServer, EveryRouteNeedsAValidAccessToken) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const json workspace = server.workspace(ann);
    const std::string w = "/api/v1/workspaces/" + workspace["id"].get<std::string>();
    const std::string p = w + "/projects/" + workspace["projects"][0]["id"].get<std::string>();
    // Many of the paths name things that do not exist, such as task.1 or a fresh id. The answer
    // still has to be 401 and not 404, which means the token is checked before anything is looked
    // up. A route added to the server gets this check only when it is listed here.
    const std::vector<std::pair<std::string, std::string>> routes = {
        {"GET", "/api/v1/workspaces"},
        {"POST", "/api/v1/workspaces"},
        {"POST", "/api/v1/workspaces/share-local-project"},
        {"GET", server.eventsPath(workspace) + "?after_sequence=0"},
        {"POST", server.eventsPath(workspace)},
        {"DELETE", w},
        {"POST", w + "/restore"},
        {"DELETE", w + "/members/me"},
        {"POST", w + "/transfer-ownership"},
        {"POST", w + "/invites"},
        {"GET", "/api/v1/workspaces/invites/pending"},
        {"POST", "/api/v1/workspaces/invites/" + lowerUUID() + "/accept"},
        {"GET", "/api/v1/workspaces/notifications"},
        {"POST", "/api/v1/workspaces/notifications/" + lowerUUID() + "/read"},
        {"POST", w + "/owner"},
        {"GET", w + "/availability"},
        {"GET", w + "/world-model/momentum?project_id=" + workspace["projects"][0]["id"].get<std::string>()},
        {"POST", p + "/attachments/uploads"},
        {"POST", p + "/attachments/uploads/" + lowerUUID() + "/complete"},
        {"GET", p + "/attachments/attachment.1/download"},
        {"DELETE", p + "/attachments/attachment.1"},
        {"GET", p + "/agent-enablement"},
        {"POST", p + "/agent-enablement"},
        {"GET", p + "/agent-tasks/task.1"},
        {"POST", p + "/agent-operations"},
        {"POST", "/api/v1/workspaces/imports"},
        {"GET", "/api/v1/workspaces/imports/" + lowerUUID()},
        {"GET", "/api/v1/teams"},
        {"POST", "/api/v1/teams"},
        {"POST", "/api/v1/teams/" + lowerUUID() + "/invites"},
        {"GET", "/api/v1/teams/invites/pending"},
        {"POST", "/api/v1/teams/invites/" + lowerUUID() + "/accept"},
        {"PUT", "/api/v1/teams/" + lowerUUID() + "/company-link"},
        {"DELETE", "/api/v1/teams/" + lowerUUID() + "/company-link"},
        {"POST", "/api/v1/teams/" + lowerUUID() + "/leave"},
        {"DELETE", "/api/v1/teams/" + lowerUUID()},
        {"PATCH", "/api/v1/teams/" + lowerUUID() + "/members/" + lowerUUID() + "/role"},
        {"PATCH", "/api/v1/teams/" + lowerUUID() + "/policy"},
        {"GET", "/api/v1/availability/me"},
        {"POST", "/api/v1/availability/me"},
        {"PUT", "/api/v1/availability/me/" + lowerUUID()},
        {"DELETE", "/api/v1/availability/me/" + lowerUUID()},
        {"GET", "/api/v1/agent-connections"},
        {"GET", "/api/v1/agent-connections/setup?workspace_id=" + workspace["id"].get<std::string>()},
        {"GET", "/api/v1/agent-connections/authorizations/a.1"},
        {"POST", "/api/v1/agent-connections/authorizations/a.1/decision"},
        {"DELETE", "/api/v1/agent-connections/" + lowerUUID()},
        {"GET", "/api/v1/yondel/invitations/pending"},
        {"POST", "/api/v1/yondel/invitations/" + lowerUUID() + "/" + lowerUUID() + "/accept"},
        {"POST", "/world-model/ingest/dovede"},
    };
    Account forged = ann;
    // Keeps the token except for its last four characters. It still has the right length and the
    // right beginning, so a check that read only its front part would accept it.
    forged.token = ann.token.substr(0, ann.token.size() - 4) + "AAAA";
    for (const auto& [method, path] : routes) {
        SCOPED_TRACE(method + " " + path);
        // The methods that carry a body send an empty object, which is not a valid request for
        // most of these routes. Getting 401 and not 422 shows that the token is judged before the
        // body is.
        const bool sendsBody = method == "POST" || method == "PUT" || method == "PATCH";
        const std::optional<json> body = sendsBody ? std::optional(json::object()) : std::nullopt;
        expectError(server.caller.call(method, path, body), 401, std::nullopt);
        expectError(server.call(forged, method, path, body), 401, std::nullopt);
    }
    // Nothing was changed by any of them.
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body[0]["id"], workspace["id"]);
}

TEST(WorkspaceServer, ANonMemberGetsNothingOfAnothersWorkspace) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const json workspace = server.workspace(ann);
    // Puts one event with a recognisable title in the log, so there is something that could leak
    // and a count that would change if an outsider's request took effect.
    ASSERT_EQ(server.append(ann, workspace, 0, createCommand("command.1", "Secret plan")).status, 200);
    const std::string w = "/api/v1/workspaces/" + workspace["id"].get<std::string>();
    const std::string missing = "/api/v1/workspaces/" + lowerUUID();
    const std::string projectPath = "/projects/" + workspace["projects"][0]["id"].get<std::string>();

    EXPECT_EQ(server.call(ben, "GET", "/api/v1/workspaces").body, json::array());
    // The suffix is joined first to the real workspace and then to one that does not exist, so
    // that the two answers can be compared.
    struct Route {
        std::string method;
        std::string suffix;
        std::optional<json> body;
    };
    // Includes the requests by which an outsider would let himself in: making himself the owner
    // and inviting his own address. The append uses base 1, the true end of the log, so it cannot
    // be turned away merely for being stale.
    const std::vector<Route> routes = {
        {"GET", projectPath + "/events?after_sequence=0", {}},
        {"POST", projectPath + "/events", json{{"base_sequence", 1}, {"command", createCommand("command.2", "x")}}},
        {"DELETE", "", {}},
        {"POST", "/restore", {}},
        {"DELETE", "/members/me", {}},
        {"POST", "/transfer-ownership", json{{"new_owner_user_id", ben.userID}, {"leave", true}}},
        {"POST", "/invites", json{{"email", "ben@example.com"}}},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.method + " " + route.suffix);
        const Answer theirs = server.call(ben, route.method, w + route.suffix, route.body);
        const Answer nobodys = server.call(ben, route.method, missing + route.suffix, route.body);
        expectError(theirs, 404, std::nullopt);
        // The same answer as for a workspace that does not exist: nothing tells them apart.
        EXPECT_EQ(theirs.body, nobodys.body);
        // Searches the raw text and not chosen fields, so the title is found wherever in the
        // answer it might appear.
        EXPECT_EQ(theirs.text.find("Secret"), std::string::npos);
    }
    // Ann's workspace is as it was.
    const Answer listed = server.call(ann, "GET", w + projectPath + "/events?after_sequence=0");
    // One event is what Ann recorded herself, so the outsider's append left nothing. The line
    // below checks in the same way that his deletion did not take hold.
    EXPECT_EQ(listed.body.size(), 1u);
    EXPECT_FALSE(server.call(ann, "GET", "/api/v1/workspaces").body[0].contains("deleted_at"));
}

// Walks one log through an append, a stale append, a second append and a retry, and checks its
// number after each. Only the two accepted commands count, so the log ends at 2 although four were
// sent.
TEST(WorkspaceServer, AppendsBecomeNumberedEventsAndStaleBasesAreRefused) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const json workspace = server.workspace(ann);

    const Answer first = server.append(ann, workspace, 0, createCommand("command.1", "Write the plan"));
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["latest_sequence"], 1);
    ASSERT_EQ(first.body["events"].size(), 1u);
    // Decoding with the app's own envelope type shows that a client can read what the server
    // wrote, and lets the ids below be compared as typed values.
    const auto envelope = ::dovede::json::Codec<SharedWorkspaceEventEnvelope>::decode(first.body["events"][0]);
    EXPECT_EQ(envelope.serverSequence, 1);
    EXPECT_EQ(envelope.eventType, "workItemCreated");
    EXPECT_EQ(envelope.commandID.rawValue, "command.1");
    // The event's id stands both in the envelope and inside the payload, and the two have to
    // agree; a shared history in which they differ is refused.
    EXPECT_EQ(envelope.payload.id(), envelope.eventID);
    EXPECT_EQ(envelope.actorUserID, UUID::parse(ann.userID));
    EXPECT_EQ(envelope.producerContract, "dovede.lifecycle.v2");
    EXPECT_EQ(envelope.workspaceID, UUID::parse(workspace["id"].get<std::string>()));
    // The server picks the task's id, so later commands have to take it from the recorded event.
    const std::string itemID = first.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];

    // A client that has not seen sequence 1 is told where the log stands.
    const Answer stale = server.append(ann, workspace, 0, createCommand("command.2", "Another"));
    expectError(stale, 409, "STALE_SEQUENCE");
    // The refusal carries the number the log has reached. A client can then fetch what it missed
    // and try again from there without a further request to learn the number.
    EXPECT_EQ(stale.body["detail"]["latest_sequence"], 1);

    // Sent with base 1, as the stale command recorded nothing. The event it produces takes number
    // 2.
    const Answer moved = server.append(ann, workspace, 1, json{{"moveItem", {{"commandID", "command.3"}, {"itemID", itemID}, {"status", "inMotion"}}}});
    ASSERT_EQ(moved.status, 200) << moved.text;
    EXPECT_EQ(moved.body["events"][0]["server_sequence"], 2);

    // The same command again (a retry after a lost answer) records nothing new.
    const Answer repeated = server.append(ann, workspace, 2, createCommand("command.1", "Write the plan"));
    ASSERT_EQ(repeated.status, 200) << repeated.text;
    // Success with an empty list is how a retry is answered: the id command.1 is known already, so
    // no event is added and the latest sequence stays at 2. Treating it as an error would leave a
    // client whose first answer was lost unable to go on.
    EXPECT_EQ(repeated.body["events"], json::array());
    EXPECT_EQ(repeated.body["latest_sequence"], 2);

    const Answer all = server.call(ann, "GET", server.eventsPath(workspace) + "?after_sequence=0");
    // The cursor is exclusive: after 0 come both events, after 1 only the second, and after 2
    // none. A client can therefore pass the last number it has seen without adding one.
    ASSERT_EQ(all.body.size(), 2u);
    EXPECT_EQ(all.body[0], first.body["events"][0]);
    EXPECT_EQ(server.call(ann, "GET", server.eventsPath(workspace) + "?after_sequence=1").body,
              json::array({moved.body["events"][0]}));
    EXPECT_EQ(server.call(ann, "GET", server.eventsPath(workspace) + "?after_sequence=2").body, json::array());
    // The same number appears in the workspace listing, so a client can tell from the list whether
    // it has something to fetch.
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body[0]["projects"][0]["latest_sequence"], 2);
}

// Collects refusals that need little preparation, then checks that none of them left an event, and
// ends with a deletion and its reversal. The deletion has to come last, because once the workspace
// is deleted its routes answer 410 whatever else is wrong with a request.
TEST(WorkspaceServer, RefusalsCarryTheirStatusAndCode) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const json workspace = server.workspace(ann);
    const json collective = server.workspace(ann, "collective");
    server.join(ann, workspace, ben);
    const std::string w = "/api/v1/workspaces/" + workspace["id"].get<std::string>();
    // As none of the appends is recorded, base 0 stays right for the personal board through the
    // whole list and the refusals come from the commands themselves. The two odd bases are
    // answered differently: -1 can never be a sequence and gives 422, while 7 is a number the
    // empty log has not reached and gives 409 like any stale base.
    const std::vector<ErrorCase> cases = {
        {"command the reducer refuses", server.append(ann, workspace, 0, createCommand("c.1", "   ")), 422, "COMMAND_INVALID"},
        {"unknown task", server.append(ann, workspace, 0, itemCommand("clearBlocker", "c.2", "work.none")), 422, "COMMAND_INVALID"},
        {"unreadable command", server.append(ann, workspace, 0, json{{"noSuchCommand", json::object()}}), 422, "COMMAND_INVALID"},
        {"personal contract on a collective board", server.append(ann, collective, 0, createCommand("c.3", "x"), "dovede.lifecycle.v2"), 422, "COMMAND_INVALID"},
        {"claim on a personal board", server.append(ann, workspace, 0, itemCommand("claimWorkItem", "c.4", "work.none")), 422, "COMMAND_INVALID"},
        {"negative base", server.append(ann, workspace, -1, createCommand("c.5", "x")), 422, "COMMAND_INVALID"},
        {"base ahead of the log", server.append(ann, workspace, 7, createCommand("c.6", "x")), 409, "STALE_SEQUENCE"},
        {"no cursor", server.call(ann, "GET", server.eventsPath(workspace)), 422, "COMMAND_INVALID"},
        {"cursor not a number", server.call(ann, "GET", server.eventsPath(workspace) + "?after_sequence=-1"), 422, "COMMAND_INVALID"},
        {"unknown project", server.call(ann, "GET", w + "/projects/" + lowerUUID() + "/events?after_sequence=0"), 404, std::nullopt},
        {"member deletes", server.call(ben, "DELETE", w), 403, "OWNER_REQUIRED"},
        {"member invites", server.call(ben, "POST", w + "/invites", json{{"email", "cat@example.com"}}), 403, "OWNER_REQUIRED"},
        {"member transfers", server.call(ben, "POST", w + "/transfer-ownership", json{{"new_owner_user_id", ben.userID}, {"leave", false}}), 403, "OWNER_REQUIRED"},
        {"transfer to a stranger", server.call(ann, "POST", w + "/transfer-ownership", json{{"new_owner_user_id", UUID::random().uuidString()}, {"leave", false}}), 422, "COMMAND_INVALID"},
        {"owner leaves", server.call(ann, "DELETE", w + "/members/me"), 409, std::nullopt},
        {"invite without address", server.call(ann, "POST", w + "/invites", json{{"email", "nobody"}}), 422, "COMMAND_INVALID"},
        {"body not an object", server.call(ann, "POST", "/api/v1/workspaces", json::array()), 422, std::nullopt},
        {"unknown board mode", server.call(ann, "POST", "/api/v1/workspaces", json{{"name", "x"}, {"board_mode", "kanban"}, {"client_creation_id", lowerUUID()}}), 422, "COMMAND_INVALID"},
        {"blank name", server.call(ann, "POST", "/api/v1/workspaces", json{{"name", " "}, {"board_mode", "personal"}, {"client_creation_id", lowerUUID()}}), 422, "COMMAND_INVALID"},
        {"too large", server.call(ann, "POST", "/api/v1/workspaces", json{{"name", std::string(2 * 1024 * 1024, 'x')}}), 413, std::nullopt},
    };
    expectErrors(cases);
    // None of the refused appends left an event behind.
    EXPECT_EQ(server.call(ann, "GET", server.eventsPath(workspace) + "?after_sequence=0").body, json::array());

    // A deleted workspace answers 410 until its owner restores it.
    ASSERT_EQ(server.call(ann, "DELETE", w).status, 200);
    // A member is told that the workspace was deleted and does not get the 404 a stranger would.
    // The owner's append gets the same 410 on the next line.
    expectError(server.call(ben, "GET", server.eventsPath(workspace) + "?after_sequence=0"), 410, "WORKSPACE_DELETED");
    expectError(server.append(ann, workspace, 0, createCommand("c.7", "x")), 410, "WORKSPACE_DELETED");
    const json stillListed = server.call(ben, "GET", "/api/v1/workspaces").body;
    ASSERT_EQ(stillListed.size(), 1u);
    // The listing keeps the deleted workspace and says who deleted it, so a member's app can
    // explain why the project stopped answering.
    EXPECT_EQ(stillListed[0]["deleted_by_user_id"], ann.userID);
    const Answer restored = server.call(ann, "POST", w + "/restore");
    ASSERT_EQ(restored.status, 200) << restored.text;
    EXPECT_FALSE(restored.body.contains("deleted_at"));
    // Ben reads again without a new invitation: deleting and restoring left his membership in
    // place.
    EXPECT_EQ(server.call(ben, "GET", server.eventsPath(workspace) + "?after_sequence=0").status, 200);
}

// Follows one invitation from sending to acceptance, with a third account trying each step that is
// not hers. Cat is given the real ids, so what stops her is whose the invitation is and not that
// she could not find it.
TEST(WorkspaceServer, InvitationsReachOnlyTheInvitedAddress) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const Account cat = server.account("cat@example.com");
    const json workspace = server.workspace(ann);
    const std::string w = "/api/v1/workspaces/" + workspace["id"].get<std::string>();

    // The address is written with blanks and capitals, and the server trims and lowers it. Without
    // that it would not match the address of Ben's account, and his list of pending invitations
    // would be empty.
    const Answer invited = server.call(ann, "POST", w + "/invites", json{{"email", " Ben@Example.com "}});
    ASSERT_EQ(invited.status, 200) << invited.text;
    EXPECT_EQ(invited.body["invited_email"], "ben@example.com");
    EXPECT_EQ(invited.body["status"], "pending");
    EXPECT_EQ(server.call(ben, "GET", "/api/v1/workspaces/invites/pending").body.size(), 1u);
    EXPECT_EQ(server.call(cat, "GET", "/api/v1/workspaces/invites/pending").body, json::array());
    const std::string accept = "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept";
    // Knowing the invitation's id is not enough. The answer is 404 and not 403, so Cat does not
    // learn that the invitation exists.
    expectError(server.call(cat, "POST", accept), 404, std::nullopt);

    const Answer joined = server.call(ben, "POST", accept);
    ASSERT_EQ(joined.status, 200) << joined.text;
    EXPECT_EQ(joined.body["role"], "member");
    EXPECT_EQ(joined.body["members"].size(), 2u);
    EXPECT_EQ(joined.body["invites"], json::array());
    // An invitation works once. After it is accepted the same request gets 404, even from the
    // person it was meant for.
    expectError(server.call(ben, "POST", accept), 404, std::nullopt);
    // An append is the real proof of membership, since it needs access to the project and not
    // merely a place in the list. Base 0 is right because joining is not an event of the project.
    EXPECT_EQ(server.append(ben, workspace, 0, createCommand("c.1", "Ben's task")).status, 200);

    // Ann hears of it; only Ann can mark her notification read.
    const Answer notes = server.call(ann, "GET", "/api/v1/workspaces/notifications");
    ASSERT_EQ(notes.body.size(), 1u);
    EXPECT_EQ(notes.body[0]["type"], "invite_accepted");
    const std::string read = "/api/v1/workspaces/notifications/" + notes.body[0]["id"].get<std::string>() + "/read";
    // As with invitations, someone else's notification is answered as if it did not exist. Ann's
    // own request below has to find it still there.
    expectError(server.call(cat, "POST", read), 404, std::nullopt);
    const Answer marked = server.call(ann, "POST", read);
    ASSERT_EQ(marked.status, 200);
    EXPECT_TRUE(marked.body["read_at"].is_string());

    // Ben leaves and is a stranger again.
    ASSERT_EQ(server.call(ben, "DELETE", w + "/members/me").status, 200);
    // With his membership gone Ben gets 404, the same status as an account that never belonged,
    // and not a 403 that would confirm the workspace.
    expectError(server.call(ben, "GET", server.eventsPath(workspace) + "?after_sequence=0"), 404, std::nullopt);
}

TEST(WorkspaceServer, AnAppendIsRefusedFromTheFirstRequestAfterItsAccessEnds) {
    // Each account appends (so the server has seen its grant), loses its access one way or
    // another, and appends again at once.
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const Account cat = server.account("cat@example.com");
    const Account dan = server.account("dan@example.com");
    // Each way of losing access gets a workspace of its own. They end in deletion, transfer or
    // departure, so sharing one would let the first case decide the outcome of the next.
    const json left = server.workspace(ann, "personal", "Left");
    server.join(ann, left, ben);
    const json deleted = server.workspace(cat, "personal", "Deleted");
    const json handedOver = server.workspace(dan, "personal", "Handed over");
    server.join(dan, handedOver, ann);
    const Answer team = server.call(ann, "POST", "/api/v1/teams", json{{"name", "Crew"}, {"client_creation_id", lowerUUID()}});
    ASSERT_EQ(team.status, 200) << team.text;
    const std::string t = "/api/v1/teams/" + team.body["id"].get<std::string>();
    const Answer invited = server.call(ann, "POST", t + "/invites", json{{"email", cat.email}});
    // Cat joins the team and is never invited to the board made below. Her access to it comes
    // through the team alone, which is what makes leaving the team end it.
    ASSERT_EQ(server.call(cat, "POST", "/api/v1/teams/invites/" + invited.body["id"].get<std::string>() + "/accept").status, 200);
    const Answer teamBoard = server.call(ann, "POST", "/api/v1/workspaces",
                                         json{{"name", "Team board"}, {"board_mode", "personal"},
                                              {"client_creation_id", lowerUUID()}, {"owner_team_id", team.body["id"]}});
    ASSERT_EQ(teamBoard.status, 200) << teamBoard.text;
    const auto path = [](const json& workspace) { return "/api/v1/workspaces/" + workspace["id"].get<std::string>(); };

    // endAccess is a function and not an answer, because it must run between the two appends; an
    // answer in the list would mean the access had ended before the first of them. `who` is a
    // reference to an account of this test, and `path` and the workspaces are captured by
    // reference, so the cases cannot outlive it.
    struct Case {
        std::string name;
        const Account& who;
        json workspace;
        std::function<Answer()> endAccess;
        long status;
    };
    // The status tells the two outcomes apart. Whoever is no longer a member gets 404, as a
    // stranger does, while the owner of a deleted workspace still belongs to it and gets 410.
    const std::vector<Case> cases = {
        {"a member leaves", ben, left, [&] { return server.call(ben, "DELETE", path(left) + "/members/me"); }, 404},
        {"the owner deletes the workspace", cat, deleted, [&] { return server.call(cat, "DELETE", path(deleted)); }, 410},
        {"the owner hands it over and leaves", dan, handedOver,
         [&] {
             return server.call(dan, "POST", path(handedOver) + "/transfer-ownership",
                                json{{"new_owner_user_id", ann.userID}, {"leave", true}});
         },
         404},
        {"a member leaves the owning team", cat, teamBoard.body, [&] { return server.call(cat, "POST", t + "/leave"); }, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sends one accepted append per workspace before the change, at base 0 because each log is
        // still empty. A server that remembered this grant and did not drop it would let the next
        // append through.
        ASSERT_EQ(server.append(c.who, c.workspace, 0, createCommand("before." + c.name, "Task")).status, 200);
        ASSERT_EQ(c.endAccess().status, 200);
        // The base is 1, the true end of the log after the first append, and the command id is
        // new. Neither a stale sequence nor a repeated command can then explain the answer; only
        // the lost access can.
        expectError(server.append(c.who, c.workspace, 1, createCommand("after." + c.name, "Task")), c.status, std::nullopt);
    }
}

TEST(WorkspaceServer, OwnershipMovesToAMemberWhoThenOwnsTheRules) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const json workspace = server.workspace(ann);
    server.join(ann, workspace, ben);
    const std::string w = "/api/v1/workspaces/" + workspace["id"].get<std::string>();
    // With leave set to true the old owner hands over and goes in one request. An owner cannot
    // simply leave: that is refused with 409 elsewhere in these tests.
    ASSERT_EQ(server.call(ann, "POST", w + "/transfer-ownership", json{{"new_owner_user_id", ben.userID}, {"leave", true}}).status, 200);
    const json listed = server.call(ben, "GET", "/api/v1/workspaces").body;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["role"], "owner");
    EXPECT_EQ(listed[0]["owner_user_id"], ben.userID);
    // One member is left, the new owner: Ann's entry is gone and not merely lowered to member.
    EXPECT_EQ(listed[0]["members"].size(), 1u);
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body, json::array());
    // Deleting is refused to members with OWNER_REQUIRED, so this success shows that the rights
    // moved and not only the label in the listing.
    EXPECT_EQ(server.call(ben, "DELETE", w).status, 200);
}

// Passes one claim through three people: Ben takes the task, Ann and Cat fail to take or end it in
// ways not open to them, then Ann ends it as owner and Cat takes it. Refused commands leave the
// base at 2 until the release makes it 3.
TEST(WorkspaceServer, OnACollectiveBoardOnlyTheClaimantOrOwnerReleasesAClaim) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const json workspace = server.workspace(ann, "collective");
    server.join(ann, workspace, ben);
    const Answer created = server.append(ann, workspace, 0, createCommand("c.1", "Shared task"));
    ASSERT_EQ(created.status, 200) << created.text;
    const std::string itemID = created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];

    // Ben sends base 1 since the creation is event 1. The claim is recorded under his own user id,
    // taken from his token: the command names only the task.
    const Answer claimed = server.append(ben, workspace, 1, itemCommand("claimWorkItem", "c.2", itemID));
    ASSERT_EQ(claimed.status, 200) << claimed.text;
    EXPECT_EQ(claimed.body["events"][0]["event_type"], "workItemClaimed");
    EXPECT_EQ(claimed.body["events"][0]["actor_user_id"], ben.userID);

    // Being the owner does not let Ann take a task that is held. She has to release it first, as
    // she does below.
    expectError(server.append(ann, workspace, 2, itemCommand("claimWorkItem", "c.3", itemID)), 409, "TASK_ALREADY_CLAIMED");
    // Cat is brought in only now, and the next append still uses base 2, because a new member adds
    // no event to the project.
    const Account cat = server.account("cat@example.com");
    server.join(ann, workspace, cat);
    expectError(server.append(cat, workspace, 2, itemCommand("releaseWorkItem", "c.4", itemID)), 403, "CLAIM_RELEASE_FORBIDDEN");

    // The owner may end anyone's claim; the release names who ended it.
    const Answer released = server.append(ann, workspace, 2, itemCommand("releaseWorkItem", "c.5", itemID));
    ASSERT_EQ(released.status, 200) << released.text;
    // The reason distinguishes a release by the owner from one by the holder, so a reader of the
    // log can tell that Ben did not let go himself.
    EXPECT_EQ(released.body["events"][0]["payload"]["workItemReleased"]["reason"], "owner_released");
    // The claim is free again, so the next member to ask gets it, at base 3 after creation, claim
    // and release.
    EXPECT_EQ(server.append(cat, workspace, 3, itemCommand("claimWorkItem", "c.6", itemID)).status, 200);
}

json encoded(const WorkspaceCommand& command) { return ::dovede::json::Codec<WorkspaceCommand>::encode(command); }

// A collective board refuses, by the rules the app itself applies, what a member may not
// do to a task someone else holds or owns, and lets the holder and owner do it.
TEST(WorkspaceServer, ACollectiveBoardRefusesWhatTheRulesDoNotAllowTheActingMember) {
    // Sets up three things to be judged: a task Ben holds, an open task Ann created, and an
    // assumption Ann wrote about that task. A table of commands is then run in order against them,
    // some refused and some allowed, and the length of the log shows at the end that only the
    // allowed ones were recorded.
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const Account cat = server.account("cat@example.com");
    const json workspace = server.workspace(ann, "collective");
    server.join(ann, workspace, ben);
    server.join(ann, workspace, cat);
    // The one cursor for the whole test, read and moved by the send lambda. Setup and cases share
    // it, so a command sent past the lambda would leave it behind and the next one would be
    // refused as stale.
    std::int64_t latest = 0;
    // Appends `command` as `who`; the reply, with the cursor moved past what it recorded.
    const auto send = [&](const Account& who, const WorkspaceCommand& command) {
        Answer answer = server.append(who, workspace, latest, encoded(command));
        // Moves only on success. After a refusal the log is where it was, and the next command
        // must go out with the same base; otherwise it would get a 409 for staleness that could be
        // taken for the rule's own 409. The number comes from the reply and is not counted up,
        // since one command may record several events.
        if (answer.status == 200) latest = answer.body["latest_sequence"];
        return answer;
    };
    // Expects the creation to be the first event of its batch, which holds for the task creations
    // it is used on. The assumption's id is read from the last event for that reason.
    const auto createdID = [](const Answer& answer) -> std::string {
        return answer.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    };
    using C = WorkspaceCommand;
    const Answer held = send(ben, C::CreateWorkItem{WorkspaceCommandID("c.1"), "Held by Ben", "", WorkStatus::backlog, ""});
    ASSERT_EQ(held.status, 200) << held.text;
    const WorkItemID heldID(createdID(held));
    // Gives Ben the claim that the cases turn on. Creating the task alone would leave it open and
    // the first case would be refused for another reason.
    ASSERT_EQ(send(ben, C::ClaimWorkItem{WorkspaceCommandID("c.2"), heldID}).status, 200);
    const Answer open = send(ann, C::CreateWorkItem{WorkspaceCommandID("c.3"), "Ann's open task", "", WorkStatus::backlog, ""});
    ASSERT_EQ(open.status, 200) << open.text;
    const WorkItemID openID(createdID(open));
    // The assumption names no writer or person: the server records Ann, who sends it, as its
    // author, so only she or the owner of its task decides it.
    const Answer assumed = send(ann, C::CreateAssumption{WorkspaceCommandID("c.4"), "Vendor ships in May", "", std::nullopt,
                                                          {openID}, std::nullopt, {}, std::nullopt});
    ASSERT_EQ(assumed.status, 200) << assumed.text;
    // Her person goes first in the batch, the assumption last.
    const AssumptionID assumptionID(assumed.body["events"].back()["payload"]["assumptionCreated"]["assumption"]["id"].get<std::string>());
    // Takes the command id as an argument because two people send this decision. If both used one
    // id and the first had been accepted, the second would be answered as a retry and the rule
    // would not be tried.
    const auto resolve = [&](const std::string& commandID) {
        return C::ResolveAssumption{WorkspaceCommandID(commandID), assumptionID, std::nullopt,
                                    AssumptionResolutionOutcome::kept, ""};
    };

    // Holds the command itself and not its answer, as each has to be sent with the base that is
    // current when its turn comes.
    struct RuleCase {
        std::string name;
        const Account* who;
        WorkspaceCommand command;
        long status;
        std::optional<std::string> code;
    };
    // In order: each allowed case changes the board the later cases are judged on.
    const std::vector<RuleCase> cases = {
        {"member moves a task another holds", &cat, C::MoveItem{WorkspaceCommandID("r.1"), heldID, WorkStatus::waiting}, 409, "TASK_MOVE_REQUIRES_CLAIMANT"},
        {"member finishes an unclaimed task", &cat, C::MoveItem{WorkspaceCommandID("r.2"), openID, WorkStatus::complete}, 409, "TASK_CLAIM_REQUIRED"},
        {"member creates straight into done", &cat, C::CreateWorkItem{WorkspaceCommandID("r.3"), "Done already", "", WorkStatus::complete, ""}, 409, "TASK_CLAIM_REQUIRED"},
        {"member edits a task another owns", &cat, C::UpdateWorkItemText{WorkspaceCommandID("r.4"), openID, "Renamed", ""}, 403, "TASK_OWNER_REQUIRED"},
        {"member decides an assumption not theirs", &cat, resolve("r.5"), 403, "ASSUMPTION_DECISION_FORBIDDEN"},
        {"holder moves their task", &ben, C::MoveItem{WorkspaceCommandID("r.6"), heldID, WorkStatus::waiting}, 200, std::nullopt},
        {"creator edits their open task", &ann, C::UpdateWorkItemText{WorkspaceCommandID("r.7"), openID, "Renamed", ""}, 200, std::nullopt},
        {"holder finishes their task", &ben, C::MoveItem{WorkspaceCommandID("r.8"), heldID, WorkStatus::complete}, 200, std::nullopt},
        {"member deletes a completed task another holds", &cat, C::DeleteCompletedWorkItem{WorkspaceCommandID("r.9"), heldID}, 403, "COMPLETED_DELETE_FORBIDDEN"},
        {"holder deletes their completed task", &ben, C::DeleteCompletedWorkItem{WorkspaceCommandID("r.10"), heldID}, 200, std::nullopt},
        {"author decides their assumption", &ann, resolve("r.11"), 200, std::nullopt},
        // Starting an open task is allowed to anyone and records no claim, so even the
        // project's owner must take it before finishing it.
        {"owner starts an open task", &ann, C::MoveItem{WorkspaceCommandID("r.12"), openID, WorkStatus::inMotion}, 200, std::nullopt},
        {"owner finishes the open task she did not take", &ann, C::MoveItem{WorkspaceCommandID("r.13"), openID, WorkStatus::complete}, 409, "TASK_CLAIM_REQUIRED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Remembers the cursor, so that an allowed command can be shown to have recorded at least
        // one event and not been answered as a repeat with an empty list. The exact number is left
        // open.
        const std::int64_t before = latest;
        const Answer answer = send(*c.who, c.command);
        if (c.status == 200) {
            EXPECT_EQ(answer.status, 200) << answer.text;
            EXPECT_GT(latest, before);
        } else {
            expectError(answer, c.status, c.code);
        }
    }
    // A refusal records nothing: the log holds only what was allowed.
    const Answer listed = server.call(ann, "GET", server.eventsPath(workspace) + "?after_sequence=0");
    ASSERT_EQ(listed.status, 200);
    // Sequences start at 1 and have no gaps, so the number of events equals the last number. A
    // refused command that had left an event behind would make the list longer than the cursor the
    // test kept.
    EXPECT_EQ(listed.body.size(), static_cast<std::size_t>(latest));
    EXPECT_EQ(listed.body.back()["server_sequence"], latest);
}

// Restarts the server between two halves of one story and then asks questions that only a rebuilt
// project can answer: where the log ends, which commands it has applied and who holds the task.
TEST(WorkspaceServer, ARestartRebuildsEachProjectFromTheStoredLog) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const json workspace = server.workspace(ann, "collective");
    const Answer created = server.append(ann, workspace, 0, createCommand("c.1", "Keep me"));
    const std::string itemID = created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    ASSERT_EQ(server.append(ann, workspace, 1, itemCommand("claimWorkItem", "c.2", itemID)).status, 200);

    server.restart();
    // The log stands at 2 after the creation and the claim, so base 1 is stale. A server that
    // started with an empty project would not know that.
    expectError(server.append(ann, workspace, 1, createCommand("c.3", "x")), 409, "STALE_SEQUENCE");
    // The task, its claim and the commands already applied are known again.
    EXPECT_EQ(server.append(ann, workspace, 2, createCommand("c.1", "Keep me")).body["events"], json::array());
    // Here the command id is new, unlike the line above. The claim still records nothing because
    // Ann already holds the task, which the server can only know if the stored claim was replayed.
    EXPECT_EQ(server.append(ann, workspace, 2, itemCommand("claimWorkItem", "c.4", itemID)).body["events"], json::array());
    const Answer moved = server.append(ann, workspace, 2, json{{"moveItem", {{"commandID", "c.5"}, {"itemID", itemID}, {"status", "inMotion"}}}});
    ASSERT_EQ(moved.status, 200) << moved.text;
    // Three is one more than before the restart, so neither of the two repeated commands added an
    // event.
    EXPECT_EQ(moved.body["latest_sequence"], 3);
}

// A local history of `count` task creations, as the app uploads it.
json uploadedCreations(std::size_t count) {
    // One generator serves the whole history, so the events get ids that differ from each other.
    UUIDWorkspaceIDGenerator ids;
    // Each creation is validated against this same empty snapshot and not against the tasks before
    // it. The creations do not depend on each other, and the work for a long history stays in step
    // with its length.
    const WorkspaceSnapshot empty;
    const Instant at = Instant::fromUnixSeconds(std::int64_t{1'750'000'000});
    json events = json::array();
    for (std::size_t index = 0; index < count; ++index) {
        const WorkspaceCommand command = WorkspaceCommand::CreateWorkItem{
            WorkspaceCommandID("c." + std::to_string(index)), "Task " + std::to_string(index), "", WorkStatus::backlog, ""};
        const auto made = WorkspaceReducer::validateBase(command, empty, WorkspaceReducer::mintedContext(command, empty, at, ids));
        // A creation has to give exactly one event, since the entry below takes only the first.
        // More would be lost without a word, and the counts in the test that uses this history
        // would be off.
        if (!made || made->size() != 1) throw std::runtime_error("the creation did not validate");
        // Carries just the two ids and the payload; the event type and time are not repeated
        // beside it. Both ids are read from the made event, so they agree with the payload as the
        // server demands.
        events.push_back({{"event_id", made->front().id().rawValue},
                          {"command_id", made->front().commandID().rawValue},
                          {"payload", ::dovede::json::encode(made->front())}});
    }
    return events;
}

// Shares a history of 2 * 1024 + 7 = 2055 events, first with a fault in its last entry and then
// whole. The faulty one must leave nothing, even though the fault comes only after thousands of
// good events.
TEST(WorkspaceServer, ALongSharedHistoryIsStoredWholeOrNotAtAll) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    // Longer than the server makes and reads its envelopes at a time, and not a multiple of it.
    constexpr std::size_t count = 2 * 1024 + 7;
    const json events = uploadedCreations(count);
    const auto request = [&](const json& history, const std::string& localID) {
        return json{{"workspace_name", "Shared"},
                    {"project", {{"client_project_id", localID}, {"name", "Mine"}}},
                    {"events", history},
                    {"board_mode", "personal"}};
    };

    // A history whose very last event repeats an earlier one is refused, and nothing of it
    // is kept: the same local project shares whole afterwards.
    const std::string localID = lowerUUID();
    json faulty = events;
    // The repeated event is number 2056, after two full runs of 1024 and a part of a third. A
    // server that kept each run as it went would have stored most of the history before finding
    // the fault.
    faulty.push_back(events[0]);
    expectError(server.call(ann, "POST", "/api/v1/workspaces/share-local-project", request(faulty, localID)), 422,
                "COMMAND_INVALID");
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body.size(), 0u);

    // Uses the local id of the refused attempt on purpose. Had the refusal left a trace under that
    // id, this share might be taken for a retry or be turned away.
    const Answer shared = server.call(ann, "POST", "/api/v1/workspaces/share-local-project", request(events, localID));
    ASSERT_EQ(shared.status, 200) << shared.text;
    EXPECT_EQ(shared.body["projects"][0]["latest_sequence"], count);
    const Answer listed = server.call(ann, "GET", server.eventsPath(shared.body) + "?after_sequence=0");
    ASSERT_EQ(listed.body.size(), count);
    // Each command's events are a batch of their own, as every reader of the project checks.
    std::set<std::string> batchIDs;
    for (std::size_t index = 0; index < count; ++index) {
        const json& envelope = listed.body[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(envelope["server_sequence"], index + 1);
        ASSERT_TRUE(envelope["batch_id"].is_string());
        // insert reports false for an id already in the set, so two events sharing a batch would
        // fail here at the second of them.
        EXPECT_TRUE(batchIDs.insert(envelope["batch_id"].get<std::string>()).second);
        EXPECT_EQ(envelope["batch_ordinal"], 0);
        EXPECT_EQ(envelope["batch_count"], 1);
        // The ids and payloads have to come back exactly as uploaded and in the same order; the
        // client that shared the project already knows its events by these ids.
        EXPECT_EQ(envelope["command_id"], events[index]["command_id"]);
        EXPECT_EQ(envelope["event_id"], events[index]["event_id"]);
        EXPECT_EQ(envelope["payload"], events[index]["payload"]);
    }
    // The project as the server holds it goes on from the last stored event.
    expectError(server.append(ann, shared.body, count - 1, createCommand("c.next", "x")), 409, "STALE_SEQUENCE");
    // Base 2055 is the last stored event and the new one becomes 2056. The append a line earlier,
    // one behind, had to be refused, so the project in memory stands at the true end and not at
    // the end of some earlier run.
    const Answer next = server.append(ann, shared.body, count, createCommand("c.next", "Next"));
    ASSERT_EQ(next.status, 200) << next.text;
    EXPECT_EQ(next.body["latest_sequence"], count + 1);
}

// Shares a history of one event, sends the same share again, and then tries one whose ids
// disagree. The upload is fuller than the one in the long test, with event type, time and producer
// contract given.
TEST(WorkspaceServer, ASharedLocalProjectKeepsItsHistory) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    // The history of a local project: one created task.
    const json workspace = server.workspace(ann);
    // A workspace on the server serves only as a source for a well-formed event. Its payload is
    // lifted out and uploaded as though it came from a local project.
    const Answer made = server.append(ann, workspace, 0, createCommand("c.1", "From my machine"));
    const json payload = made.body["events"][0]["payload"];
    const json uploaded = {{"event_id", made.body["events"][0]["event_id"]},
                           {"command_id", "c.1"},
                           {"event_type", "workItemCreated"},
                           {"occurred_at", made.body["events"][0]["occurred_at"]},
                           {"payload", payload}};
    const std::string localID = lowerUUID();
    const json request = {{"workspace_name", "Shared"},
                          {"project", {{"client_project_id", localID}, {"name", "Mine"}}},
                          {"events", json::array({uploaded})},
                          {"producer_contract", "dovede.lifecycle.v2"},
                          {"board_mode", "personal"}};
    const Answer shared = server.call(ann, "POST", "/api/v1/workspaces/share-local-project", request);
    ASSERT_EQ(shared.status, 200) << shared.text;
    EXPECT_EQ(shared.body["projects"][0]["client_project_id"], localID);
    // The shared project counts from 1 for its own log, whatever number the event had where it
    // came from.
    EXPECT_EQ(shared.body["projects"][0]["latest_sequence"], 1);
    const Answer listed = server.call(ann, "GET", server.eventsPath(shared.body) + "?after_sequence=0");
    ASSERT_EQ(listed.body.size(), 1u);
    EXPECT_EQ(listed.body[0]["payload"], payload);
    // The retry is recognised by the local project's id, which stands unchanged in the request,
    // and gets the workspace made the first time.
    EXPECT_EQ(server.call(ann, "POST", "/api/v1/workspaces/share-local-project", request).body["id"], shared.body["id"]);

    json mismatched = request;
    // A new local id is needed, or the request would be answered as a repeat of the share above
    // and its contents might never be looked at. The envelope then claims the id event.other while
    // the payload inside keeps its real one.
    mismatched["project"]["client_project_id"] = lowerUUID();
    mismatched["events"][0]["event_id"] = "event.other";
    expectError(server.call(ann, "POST", "/api/v1/workspaces/share-local-project", mismatched), 422, "COMMAND_INVALID");
}

// An attachment's way: announce the upload, send the bytes to the presigned URL, complete
// it, ask for a download link and fetch the bytes.
struct AttachmentFlow {
    // Both references point at objects of the test, which have to outlive the flow. The workspace
    // beneath them is held by value, so a temporary can be passed for it.
    WorkspaceServer& server;
    const Account& who;
    json workspace;
    std::string projectPath() const {
        return "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
               workspace["projects"][0]["id"].get<std::string>();
    }
    // Announces the length of `bytes` but sends none of them. The attachment id is fixed at
    // attachment.1, so each start in one project concerns the same file. The task named need not
    // exist yet: it is checked when the file is attached. `as` replaces the usual account for
    // trying the step as someone else.
    Answer start(const std::string& bytes, const Account* as = nullptr) {
        return server.call(as ? *as : who, "POST", projectPath() + "/attachments/uploads",
                           json{{"work_item_id", "work.1"},
                                {"filename", "notes.txt"},
                                {"content_type", "text/plain"},
                                {"byte_size", bytes.size()},
                                {"attachment_id", "attachment.1"}});
    }
    // Goes to the URL the server handed out and sends no access token, because the URL itself
    // carries the permission. Passing `url` sends the same bytes to an altered address.
    Answer put(const json& started, const std::string& bytes, const std::string& url = "") {
        return server.caller.raw("PUT", url.empty() ? started["upload_url"].get<std::string>() : url, bytes,
                                 {{"Content-Type", "text/plain"}});
    }
    // Tells the server that the bytes have been sent. The upload is named by the id from the start
    // reply and not by the attachment's id, since one attachment id can be started more than once.
    Answer complete(const json& started, const Account* as = nullptr) {
        return server.call(as ? *as : who, "POST",
                           projectPath() + "/attachments/uploads/" + started["upload_id"].get<std::string>() + "/complete");
    }
    Answer link(const Account* as = nullptr) {
        return server.call(as ? *as : who, "GET", projectPath() + "/attachments/attachment.1/download");
    }
};

TEST(WorkspaceServer, AttachmentsTravelThroughSignedExpiringLinks) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    AttachmentFlow flow{server, ann, server.workspace(ann)};
    std::string bytes(300 * 1024, '\0');
    // The values run through 0 to 250 in a mixed order, including NUL and bytes that are not text.
    // Anything on the way that treated the file as a string or converted it would change it.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);

    const Answer started = flow.start(bytes);
    ASSERT_EQ(started.status, 200) << started.text;
    EXPECT_EQ(started.body["attachment_id"], "attachment.1");
    EXPECT_EQ(started.body["required_headers"], json({{"Content-Type", "text/plain"}}));
    EXPECT_TRUE(started.body["upload_url"].get<std::string>().starts_with(server.caller.baseURL + "/storage/"));
    // Completing before the bytes are there is refused, and so is the download link on the next
    // line. An announcement alone must not look like a file.
    expectError(flow.complete(started.body), 409, "UPLOAD_INCOMPLETE");
    expectError(flow.link(), 404, "ATTACHMENT_NOT_FOUND");

    const std::string url = started.body["upload_url"];
    std::string forged = url;
    // Swaps the last character for a different one whatever it was: a 0 becomes a 1 and anything
    // else becomes a 0. Writing a fixed character would now and then leave the URL as it was.
    forged.back() = forged.back() == '0' ? '1' : '0';
    // Moves the expiry far ahead and leaves the rest of the URL alone. It is refused because the
    // signature covers the expiry, so a holder cannot lengthen the life of a link.
    const std::string extended = std::regex_replace(url, std::regex("expires=[0-9]+"), "expires=9999999999");
    struct Case {
        std::string name;
        Answer answer;
        long status;
    };
    // Two kinds of refusal: 403 when the link does not permit the request, which includes reading
    // with a link made for writing, and 400 when the link is good but the bytes or their type are
    // not what was announced. They are sent before the proper upload, so none of them is answered
    // against a finished file.
    const std::vector<Case> refused = {
        {"forged signature", flow.put(started.body, bytes, forged), 403},
        {"later expiry", flow.put(started.body, bytes, extended), 403},
        {"fewer bytes", flow.put(started.body, bytes.substr(1)), 400},
        {"other type", server.caller.raw("PUT", url, bytes, {{"Content-Type", "text/html"}}), 400},
        {"read with the upload link", server.caller.raw("GET", url, ""), 403},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer.status, c.status) << c.answer.text;
        EXPECT_FALSE(c.answer.text.empty());
    }

    // The same URL still works after the refusals above, so a failed attempt does not use it up.
    ASSERT_EQ(flow.put(started.body, bytes).status, 200);
    // The upload id alone does not help an outsider; he gets the 404 of a project he cannot see.
    expectError(flow.complete(started.body, &ben), 404, std::nullopt);
    const Answer completed = flow.complete(started.body);
    ASSERT_EQ(completed.status, 200) << completed.text;
    EXPECT_EQ(completed.body["byte_size"], bytes.size());
    EXPECT_EQ(completed.body["blob_id"], started.body["blob_id"]);

    const Answer link = flow.link();
    ASSERT_EQ(link.status, 200) << link.text;
    EXPECT_EQ(link.body["filename"], "notes.txt");
    EXPECT_EQ(link.body["content_type"], "text/plain");
    EXPECT_EQ(link.body["byte_size"], bytes.size());
    const Answer downloaded = server.caller.raw("GET", link.body["download_url"], "");
    ASSERT_EQ(downloaded.status, 200);
    EXPECT_EQ(downloaded.text, bytes);
    expectError(flow.link(&ben), 404, std::nullopt);
    expectError(flow.start(bytes, &ben), 404, std::nullopt);

    // Links stop working when they expire, and a deleted attachment is gone.
    server.now += 15 * 60;
    // The clock has moved 900 seconds, and the link is now refused with 403. Only the server's
    // clock moves, so nothing has to wait.
    EXPECT_EQ(server.caller.raw("GET", link.body["download_url"], "").status, 403);
    Account later = ann;
    // Moving the clock ages Ann's access token as well, so she signs in again before asking for a
    // new link.
    later.token = server.caller.login(ann.email).body["access_token"];
    const Answer fresh = flow.link(&later);
    ASSERT_EQ(server.caller.raw("GET", fresh.body["download_url"], "").text, bytes);
    const Answer deleted = server.call(later, "DELETE", flow.projectPath() + "/attachments/attachment.1");
    ASSERT_EQ(deleted.status, 200) << deleted.text;
    EXPECT_EQ(deleted.body["attachment_id"], "attachment.1");
    EXPECT_TRUE(deleted.body["deleted_at"].is_string());
    // This link has not expired, yet it gives 404 and not 403: the link is still good, but the
    // file behind it is gone. Deleting must not wait for links handed out earlier to run out.
    EXPECT_EQ(server.caller.raw("GET", fresh.body["download_url"], "").status, 404);
    expectError(flow.link(&later), 404, "ATTACHMENT_NOT_FOUND");
}

TEST(WorkspaceServer, UploadsAreBoundedByTheAnnouncedAndTheLargestSize) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    AttachmentFlow flow{server, ann, server.workspace(ann)};
    const std::string huge(static_cast<std::size_t>(1) << 20, 'x');
    // Announces 1 << 40 bytes, a tebibyte, and sends nothing. The size is refused from the
    // announcement, before any upload begins.
    json tooLarge = {{"work_item_id", "work.1"}, {"filename", "big.bin"}, {"content_type", "application/octet-stream"},
                     {"byte_size", 1LL << 40}};
    expectError(server.call(ann, "POST", flow.projectPath() + "/attachments/uploads", tooLarge), 413, "ATTACHMENT_TOO_LARGE");
    for (const auto& [key, value] : std::vector<std::pair<std::string, json>>{
             {"filename", "a/b.txt"}, {"filename", "line\nbreak"}, {"content_type", "text/plain\r\nX: y"},
             {"byte_size", -1}, {"work_item_id", ""}}) {
        SCOPED_TRACE(key + "=" + value.dump());
        // Starts from a body that would be accepted and replaces one field at a time, so a refusal
        // can only come from that field.
        json body = {{"work_item_id", "work.1"}, {"filename", "a.txt"}, {"content_type", "text/plain"}, {"byte_size", 3}};
        body[key] = value;
        expectError(server.call(ann, "POST", flow.projectPath() + "/attachments/uploads", body), 422, "COMMAND_INVALID");
    }
    // More bytes than announced are refused before they are stored.
    const Answer started = flow.start("abc");
    // Three bytes were announced and 1 << 20, a mebibyte, arrive. The next line shows that the
    // upload still counts as having no bytes, so no part of them was taken for the file.
    EXPECT_EQ(flow.put(started.body, huge).status, 400);
    expectError(flow.complete(started.body), 409, "UPLOAD_INCOMPLETE");
}

// The command attaching a completed upload, as a client sends it.
json attachCommand(const std::string& commandID, const std::string& itemID, const json& completed,
                   const std::string& filename = "") {
    // Copies what the completion reply says about the file, because the server compares the
    // command with its own record of the upload. A filename given by the caller replaces the
    // recorded one, which makes a command that does not match.
    TaskAttachment attachment;
    attachment.id = AttachmentID(completed["attachment_id"].get<std::string>());
    attachment.workItemID = WorkItemID(itemID);
    attachment.blobID = AttachmentBlobID(completed["blob_id"].get<std::string>());
    attachment.filename = filename.empty() ? completed["filename"].get<std::string>() : filename;
    attachment.contentType = completed["content_type"];
    attachment.byteSize = completed["byte_size"];
    attachment.storageKind = AttachmentStorageKind::remoteAvailable;
    return ::dovede::json::Codec<WorkspaceCommand>::encode(
        WorkspaceCommand::AddAttachment{WorkspaceCommandID(commandID), WorkItemID(itemID), attachment});
}

// Takes one file through its life on a board: refused before it is complete, refused when
// described wrongly, attached, held against deletion, removed and finally deleted. Refused
// commands record nothing, so base 1 serves until the file is attached.
TEST(WorkspaceServer, ATeamFileIsAttachedAsItsCompletedUploadAndTakenBackOnlyByItsUploaderWhileNoTaskHoldsIt) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const json workspace = server.workspace(ann);
    server.join(ann, workspace, ben);
    const Answer created = server.append(ann, workspace, 0, createCommand("command.1", "Plan"));
    ASSERT_EQ(created.status, 200) << created.text;
    const std::string itemID = created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    AttachmentFlow flow{server, ann, workspace};
    // Builds the request itself and does not use flow.start, since the file has to be announced
    // for the real task and not for work.1.
    const Answer started = server.call(ann, "POST", flow.projectPath() + "/attachments/uploads",
                                       json{{"work_item_id", itemID}, {"filename", "notes.txt"},
                                            {"content_type", "text/plain"}, {"byte_size", 3},
                                            {"attachment_id", "attachment.1"}});
    ASSERT_EQ(started.status, 200) << started.text;

    // Not before the bytes are complete, and only as the very file uploaded.
    expectError(server.append(ann, workspace, 1, attachCommand("command.2", itemID, json{
        {"attachment_id", "attachment.1"}, {"blob_id", started.body["blob_id"]}, {"filename", "notes.txt"},
        {"content_type", "text/plain"}, {"byte_size", 3}})), 422, "COMMAND_INVALID");
    ASSERT_EQ(flow.put(started.body, "abc").status, 200);
    const Answer completed = flow.complete(started.body);
    ASSERT_EQ(completed.status, 200) << completed.text;
    // The upload is complete now, and only the name differs from the one recorded: other.txt for
    // notes.txt. The next case keeps the right name and points at a task that does not exist.
    expectError(server.append(ann, workspace, 1, attachCommand("command.3", itemID, completed.body, "other.txt")), 422,
                "COMMAND_INVALID");
    expectError(server.append(ann, workspace, 1, attachCommand("command.4", "work.none", completed.body)), 422,
                "COMMAND_INVALID");
    const Answer attached = server.append(ann, workspace, 1, attachCommand("command.5", itemID, completed.body));
    ASSERT_EQ(attached.status, 200) << attached.text;
    EXPECT_EQ(attached.body["events"][0]["event_type"], "attachmentAdded");

    // Another member cannot take it back, nor can its uploader while the task holds it.
    expectError(server.call(ben, "DELETE", flow.projectPath() + "/attachments/attachment.1"), 403, std::nullopt);
    // The two refusals answer different questions. Ben gets 403 because the file is not his to
    // delete at any time, and Ann gets 409 because she could delete it but not while the task
    // holds it.
    expectError(server.call(ann, "DELETE", flow.projectPath() + "/attachments/attachment.1"), 409,
                "ATTACHMENT_IN_USE");
    // Ben reads it like Ann.
    const Answer link = server.call(ben, "GET", flow.projectPath() + "/attachments/attachment.1/download");
    ASSERT_EQ(link.status, 200) << link.text;
    EXPECT_EQ(server.caller.raw("GET", link.body["download_url"], "").text, "abc");

    // Removed from the task, its uploader may take it back, and then it is gone.
    const Answer removed = server.append(ann, workspace, 2,
                                         json{{"removeAttachment", {{"commandID", "command.6"}, {"itemID", itemID},
                                                                    {"attachmentID", "attachment.1"}}}});
    ASSERT_EQ(removed.status, 200) << removed.text;
    // With the removal recorded as event 3 no task holds the file, so the request that was refused
    // before now succeeds unchanged. Ben's next request shows that it is gone for other members
    // too.
    ASSERT_EQ(server.call(ann, "DELETE", flow.projectPath() + "/attachments/attachment.1").status, 200);
    expectError(server.call(ben, "GET", flow.projectPath() + "/attachments/attachment.1/download"), 404,
                "ATTACHMENT_NOT_FOUND");
}

// A file taken off the board, by its removal or with its task, is handed out no more, even
// through a link given before; its uploader may still take it back, as often as asked.
TEST(WorkspaceServer, AFileTakenOffTheBoardIsHandedOutNoMoreAndItsUploaderMayStillTakeItBack) {
    for (const std::string way : {"removeAttachment", "deleteWorkItems"}) {
        SCOPED_TRACE(way);
        // A new server for each way, so both start with an empty log and can use the same command
        // ids and bases.
        WorkspaceServer server;
        const Account ann = server.account("ann@example.com");
        const Account ben = server.account("ben@example.com");
        const json workspace = server.workspace(ann);
        server.join(ann, workspace, ben);
        const Answer created = server.append(ann, workspace, 0, createCommand("command.1", "Plan"));
        ASSERT_EQ(created.status, 200) << created.text;
        const std::string itemID = created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
        AttachmentFlow flow{server, ann, workspace};
        const Answer started = server.call(ann, "POST", flow.projectPath() + "/attachments/uploads",
                                           json{{"work_item_id", itemID}, {"filename", "notes.txt"},
                                                {"content_type", "text/plain"}, {"byte_size", 3},
                                                {"attachment_id", "attachment.1"}});
        ASSERT_EQ(started.status, 200) << started.text;
        ASSERT_EQ(flow.put(started.body, "abc").status, 200);
        const Answer completed = flow.complete(started.body);
        ASSERT_EQ(completed.status, 200) << completed.text;
        ASSERT_EQ(server.append(ann, workspace, 1, attachCommand("command.2", itemID, completed.body)).status, 200);
        // Ben's link is made while the task still holds the file, and its URL is kept. It has to
        // work now, or its failure later would prove nothing.
        const Answer link = flow.link(&ben);
        ASSERT_EQ(link.status, 200) << link.text;
        const std::string url = link.body["download_url"];
        ASSERT_EQ(server.caller.raw("GET", url, "").text, "abc");

        // The two ways of taking the file off differ only here. Removing names the attachment
        // itself, while deleting the task mentions no file and has to take it along.
        const json takeOff =
            way == "removeAttachment"
                ? json{{"removeAttachment",
                        {{"commandID", "command.3"}, {"itemID", itemID}, {"attachmentID", "attachment.1"}}}}
                : ::dovede::json::Codec<WorkspaceCommand>::encode(
                      WorkspaceCommand::DeleteWorkItems{WorkspaceCommandID("command.3"), {WorkItemID(itemID)}});
        const Answer taken = server.append(ann, workspace, 2, takeOff);
        ASSERT_EQ(taken.status, 200) << taken.text;

        expectError(flow.link(&ben), 404, "ATTACHMENT_NOT_FOUND");
        expectError(flow.link(), 404, "ATTACHMENT_NOT_FOUND");
        // The clock has not moved, so the link has not expired. It fails because the server looks
        // at the board when the bytes are asked for and not only when the link is made.
        EXPECT_EQ(server.caller.raw("GET", url, "").status, 404);
        // Nor can it be attached again.
        if (way == "removeAttachment") {
            // Tried only where the task survived. After deleteWorkItems there is no task to attach
            // to, and the refusal would say nothing about the file.
            expectError(server.append(ann, workspace, 3, attachCommand("command.4", itemID, completed.body)), 422,
                        "COMMAND_INVALID");
        }
        // Its uploader alone takes it back, and taking it back again still succeeds.
        expectError(server.call(ben, "DELETE", flow.projectPath() + "/attachments/attachment.1"), 403, std::nullopt);
        // The second round finds the file already deleted and still gets 200 with a deletion time,
        // so a client that lost the first answer can ask again.
        for (int time = 0; time < 2; ++time) {
            const Answer deleted = server.call(ann, "DELETE", flow.projectPath() + "/attachments/attachment.1");
            ASSERT_EQ(deleted.status, 200) << deleted.text;
            EXPECT_EQ(deleted.body["attachment_id"], "attachment.1");
            EXPECT_TRUE(deleted.body["deleted_at"].is_string());
        }
        // An id that was never uploaded gets 404, which keeps the repeated success above from
        // being the answer to just any id.
        expectError(server.call(ann, "DELETE", flow.projectPath() + "/attachments/attachment.none"), 404,
                    "ATTACHMENT_NOT_FOUND");
        EXPECT_EQ(server.caller.raw("GET", url, "").status, 404);
    }
}

TEST(WorkspaceServer, AnUploadNamesOneMediaTypeAndIdentifiersEveryFileStoreKeepsAsTheyAre) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    AttachmentFlow flow{server, ann, server.workspace(ann)};
    // 52,428,800 is 50 * 1024 * 1024, and that size is still accepted. One byte more is refused as
    // too large, so the limit itself belongs to what is allowed.
    json atLimit = {{"work_item_id", "work.1"}, {"filename", "big.bin"}, {"content_type", "application/octet-stream"},
                    {"byte_size", 52'428'800}};
    EXPECT_EQ(server.call(ann, "POST", flow.projectPath() + "/attachments/uploads", atLimit).status, 200);
    atLimit["byte_size"] = 52'428'801;
    expectError(server.call(ann, "POST", flow.projectPath() + "/attachments/uploads", atLimit), 413,
                "ATTACHMENT_TOO_LARGE");
    // The types have a parameter, two types in one value, no subtype and one slash too many. The
    // ids could mean something else to a file store: a path upwards, a hidden name, a colon and a
    // leading blank.
    for (const auto& [key, value] : std::vector<std::pair<std::string, json>>{
             {"content_type", "text/plain; charset=utf-8"}, {"content_type", "text/plain, text/html"},
             {"content_type", "text"}, {"content_type", "text/plain/x"}, {"attachment_id", "../x"},
             {"attachment_id", ".hidden"}, {"blob_id", "a:b"}, {"blob_id", " spaced"}}) {
        SCOPED_TRACE(key + "=" + value.dump());
        json body = {{"work_item_id", "work.1"}, {"filename", "a.txt"}, {"content_type", "text/plain"}, {"byte_size", 3}};
        body[key] = value;
        expectError(server.call(ann, "POST", flow.projectPath() + "/attachments/uploads", body), 422, "COMMAND_INVALID");
    }
}

// A source fingerprint and row keys as the client's intent contract writes them.
const std::string importFingerprint = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// The key names the source's fingerprint and the record's number. A key of another form, such as
// r1, is refused, so the rows in these tests take theirs from here.
std::string importRowKey(std::size_t record) {
    return "sha256:" + importFingerprint + ":record:" + std::to_string(record);
}

// Numbers the records from 2, so the first task has the key of record 2, which matters to the case
// that repeats a key. Statuses alternate: tasks 0 and 2 start in backlog and task 1 in motion. A
// count of 0 gives an empty list, which is a refusal case of its own.
json importIntent(std::size_t tasks, const std::string& name = "Imported") {
    json rows = json::array();
    for (std::size_t i = 0; i < tasks; ++i) {
        rows.push_back({{"source_row_key", importRowKey(i + 2)},
                        {"title", "Task " + std::to_string(i)},
                        {"composed_summary", "From the sheet"},
                        {"initial_status", i % 2 == 0 ? "backlog" : "inMotion"}});
    }
    return {{"contract_version", "dovede.workspace-import-intent.v1"},
            {"source", {{"kind", "todoist_csv"}, {"adapter_version", "todoist_csv.v1"}, {"source_fingerprint", importFingerprint}}},
            {"destination", {{"project_name", name}, {"owner_team_id", nullptr}, {"board_mode", "personal"}}},
            {"tasks", rows}};
}

// Computes the digest from the very intent it sends, over its canonical text. An intent that was
// changed to be invalid therefore still matches its digest, and the refusal comes from the intent
// and not from the digest.
json importRequest(const std::string& importID, const json& intent) {
    return {{"contract_version", "dovede.workspace-import-request.v1"},
            {"client_import_id", importID},
            {"normalized_content_digest", ::dovede::json::canonicalSHA256(intent)},
            {"intent", intent}};
}

// Imports three tasks, checks the project they became, and then sends the same request again and
// several that must fail. One workspace has to exist at the end, as it did after the first import.
TEST(WorkspaceServer, ImportsAreIdempotentByIdAndDigest) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    // Kept apart from the request, since the same id is needed again for the receipt and for the
    // case that reuses it with other content.
    const std::string importID = UUID::random().uuidString();
    const json request = importRequest(importID, importIntent(3));

    const Answer imported = server.call(ann, "POST", "/api/v1/workspaces/imports", request);
    ASSERT_EQ(imported.status, 200) << imported.text;
    EXPECT_EQ(imported.body["contract_version"], "dovede.workspace-import-result.v1");
    EXPECT_EQ(imported.body["status"], "imported");
    EXPECT_EQ(imported.body["client_import_id"], importID);
    EXPECT_EQ(imported.body["normalized_content_digest"], request["normalized_content_digest"]);
    EXPECT_EQ(imported.body["imported_task_count"], 3);

    // The new project holds the tasks, created by the usual rules, in the sheet's order.
    const json workspaces = server.call(ann, "GET", "/api/v1/workspaces").body;
    ASSERT_EQ(workspaces.size(), 1u);
    EXPECT_EQ(workspaces[0]["projects"][0]["id"], imported.body["project_id"]);
    const json events = server.call(ann, "GET", server.eventsPath(workspaces[0]) + "?after_sequence=0").body;
    ASSERT_EQ(events.size(), 3u);
    // Task 1 has an odd index, so importIntent gave it inMotion. Finding it second and with that
    // status shows that both the order and the status came through.
    EXPECT_EQ(events[1]["payload"]["workItemCreated"]["item"]["title"], "Task 1");
    EXPECT_EQ(events[1]["payload"]["workItemCreated"]["item"]["status"], "inMotion");
    // Each task was its own command, so each event is a batch of its own: a batch holding
    // several commands is refused whole by every device that reads the project.
    std::set<std::string> batches;
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["server_sequence"], i + 1);
        EXPECT_EQ(events[i]["batch_ordinal"], 0);
        EXPECT_EQ(events[i]["batch_count"], 1);
        batches.insert(events[i]["batch_id"].get<std::string>());
    }
    // The set drops equal ids, so three batches for three events means no two share one.
    EXPECT_EQ(batches.size(), events.size());
    // The server holds the new project as stored: a client that saw every event may move
    // an imported task; one a sequence behind is told it is stale.
    const std::string itemID = events[0]["payload"]["workItemCreated"]["item"]["id"];
    const json move = {{"moveItem", {{"commandID", "command.move"}, {"itemID", itemID}, {"status", "inMotion"}}}};
    expectError(server.append(ann, workspaces[0], 2, move), 409, "STALE_SEQUENCE");
    // The import left the log at 3, so base 2 is one behind and base 3 is right; the move becomes
    // event 4.
    const Answer moved = server.append(ann, workspaces[0], 3, move);
    ASSERT_EQ(moved.status, 200) << moved.text;
    ASSERT_EQ(moved.body["events"].size(), 1u);
    EXPECT_EQ(moved.body["events"][0]["server_sequence"], 4);

    const std::string receipt = "/api/v1/workspaces/imports/" + UUID::parse(importID)->lowercaseString();
    // A repeated import gets the first reply word for word, although the project has since moved
    // on by an event. The receipt, looked up by the lower-case form of the same id, gives that
    // reply as well.
    EXPECT_EQ(server.call(ann, "POST", "/api/v1/workspaces/imports", request).body, imported.body);
    EXPECT_EQ(server.call(ann, "GET", receipt).body, imported.body);
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body.size(), 1u);

    json tampered = request;
    // The import id stays the one already used while the digest is wrong. The expected answer is
    // the digest mismatch and not the reused id, so the digest is checked first.
    tampered["normalized_content_digest"] = std::string(64, '0');
    json emptyIntent = importIntent(0);
    json badStatus = importIntent(1);
    badStatus["tasks"][0]["initial_status"] = "done";
    // Requests here fail for one reason each. The first keeps the known id and changes the
    // content; those with bad intents take new ids, so they cannot be answered as reuse. The last
    // one is a filler of 26,214,400 bytes, which is 25 MiB before the JSON around it is counted,
    // and it is refused for size alone.
    const std::vector<ErrorCase> cases = {
        {"same id, other content", server.call(ann, "POST", "/api/v1/workspaces/imports", importRequest(importID, importIntent(4))), 409, "IMPORT_ID_REUSED"},
        {"digest does not match", server.call(ann, "POST", "/api/v1/workspaces/imports", tampered), 422, "IMPORT_DIGEST_MISMATCH"},
        {"no tasks", server.call(ann, "POST", "/api/v1/workspaces/imports", importRequest(UUID::random().uuidString(), emptyIntent)), 422, "IMPORT_VALIDATION_FAILED"},
        {"too many tasks", server.call(ann, "POST", "/api/v1/workspaces/imports", importRequest(UUID::random().uuidString(), importIntent(2001))), 422, "IMPORT_VALIDATION_FAILED"},
        {"unknown status", server.call(ann, "POST", "/api/v1/workspaces/imports", importRequest(UUID::random().uuidString(), badStatus)), 422, "IMPORT_VALIDATION_FAILED"},
        {"another account's receipt", server.call(ben, "GET", receipt), 404, "IMPORT_RECEIPT_NOT_FOUND"},
        {"no such receipt", server.call(ann, "GET", "/api/v1/workspaces/imports/" + lowerUUID()), 404, "IMPORT_RECEIPT_NOT_FOUND"},
        {"too large", server.call(ann, "POST", "/api/v1/workspaces/imports", json{{"x", std::string(26'214'400, 'x')}}), 413, std::nullopt},
    };
    expectErrors(cases);
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body.size(), 1u);
}

// The route refuses what the client's intent reader refuses, whatever a hostile client
// sends with a digest that matches it: nothing is created for any of them.
TEST(WorkspaceServer, ImportsRefuseEveryIntentTheContractRefuses) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    // Makes a fresh valid intent of two tasks and applies one change to it, so the cases cannot
    // affect each other. The digest is computed later, from the changed intent.
    const auto withTask = [](const std::function<void(json&)>& change) {
        json intent = importIntent(2);
        change(intent);
        return intent;
    };
    // The values that have a limit lie just past it: 1,001 characters and 65,537 bytes. For the
    // repeated key, the second task is given importRowKey(2), which already belongs to the first.
    const std::vector<std::pair<const char*, json>> cases = {
        {"a title of 1,001 characters", withTask([](json& i) { i["tasks"][0]["title"] = std::string(1001, 't'); })},
        {"a title of 100,000 characters", withTask([](json& i) { i["tasks"][0]["title"] = std::string(100'000, 't'); })},
        {"a summary of 65,537 bytes",
         withTask([](json& i) { i["tasks"][0]["composed_summary"] = std::string(65'537, 's'); })},
        {"an untrimmed title", withTask([](json& i) { i["tasks"][0]["title"] = " Task 0"; })},
        {"two tasks with one row key", withTask([](json& i) { i["tasks"][1]["source_row_key"] = importRowKey(2); })},
        {"a row key r1", withTask([](json& i) { i["tasks"][0]["source_row_key"] = "r1"; })},
        {"an untrimmed project name", withTask([](json& i) { i["destination"]["project_name"] = "Imported "; })},
        {"a fingerprint of another form", withTask([](json& i) { i["source"]["source_fingerprint"] = "abc"; })},
        {"a collective board without a team", withTask([](json& i) { i["destination"]["board_mode"] = "collective"; })},
    };
    for (const auto& [name, intent] : cases) {
        SCOPED_TRACE(name);
        const Answer refused =
            server.call(ann, "POST", "/api/v1/workspaces/imports", importRequest(UUID::random().uuidString(), intent));
        expectError(refused, 422, "IMPORT_VALIDATION_FAILED");
    }
    // Each refused request had a new import id, so a project made in spite of a refusal would
    // appear in this list.
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body.size(), 0u);
}

// Requests racing under one import id with different content: one is imported, every
// other one is told the id was used, never that the import failed.
TEST(WorkspaceServer, ImportsRacingUnderOneIdWithOtherContentAreRefusedAsReuse) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const std::string importID = UUID::random().uuidString();
    // Eight clients with 25 requests each make 200 requests under one id.
    constexpr int clients = 8;
    constexpr int perClient = 25;
    std::mutex mutex;
    std::map<int, int> statuses;
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        // The loop variable is captured by value, because the thread may start after the loop has
        // moved on. What is captured by reference lives until the threads are joined below.
        threads.emplace_back([&, client] {
            testing::DevServerCaller caller{server.caller.baseURL};
            for (int i = 0; i < perClient; ++i) {
                // client * perClient + i gives 200 different project names, from Race 0 to Race
                // 199, so no two requests have the same digest and none may be answered as a
                // retry.
                const json request =
                    importRequest(importID, importIntent(1, "Race " + std::to_string(client * perClient + i)));
                const Answer answer = caller.call("POST", "/api/v1/workspaces/imports", request, ann.token);
                // Taken only after the answer is there. Holding the lock during the request would
                // send them one at a time, and there would be no race.
                std::lock_guard lock(mutex);
                ++statuses[answer.status];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The whole map is compared, so any other status fails the test as well: one request gets 200
    // and the remaining 199 get 409.
    EXPECT_EQ(statuses, (std::map<int, int>{{200, 1}, {409, clients * perClient - 1}}));
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body.size(), 1u);
}

// The share and import routes read their long list apart from the rest of the body: the
// answer must not depend on where the body puts the list or on members sorting after it;
// a share naming its list twice is refused, and an intent's list named twice inside it
// reads the later one, as for any member.
TEST(WorkspaceServer, SharesAndImportsReadTheirListWhereverTheBodyPutsIt) {
    // Sends bodies written out as text. The JSON type used elsewhere sorts its members and keeps
    // one value for each name, so it can express neither the order nor the repetition that these
    // cases are about.
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const json workspace = server.workspace(ann);
    const Answer made = server.append(ann, workspace, 0, createCommand("c.1", "From my machine"));
    const json& event = made.body["events"][0];
    // The one good event, as text that can be pasted into the bodies. Its payload comes from a
    // real append, so a refusal cannot be owing to the event.
    const std::string uploaded = json{{"event_id", event["event_id"]}, {"command_id", "c.1"}, {"payload", event["payload"]}}.dump();
    // Adds the token and content type by hand, because the raw call sends just what it is given.
    const auto raw = [&](const std::string& path, const std::string& body) {
        return server.caller.raw("POST", server.caller.baseURL + path, body,
                                 {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + ann.token}});
    };
    const auto project = [](const std::string& localID) {
        return R"("project":{"name":"Mine","client_project_id":")" + localID + R"("})";
    };

    // The second field holds whole members and not only their values, so that a case can name the
    // list twice.
    struct ShareCase {
        const char* name;
        std::string events;  // the members naming the events, in the body's order
        int status;
        std::size_t stored;
    };
    const std::vector<ShareCase> shares = {
        {"the events first", R"("events":[)" + uploaded + "]", 200, 1},
        // A body naming a field twice is refused whole, whichever copy a reader would take.
        {"named twice, a faulty list first", R"("events":[{"event_id":"x"}],"events":[)" + uploaded + "]", 400, 0},
        {"named twice, a faulty list last", R"("events":[)" + uploaded + R"(],"events":[{"event_id":"x"}])", 400, 0},
        {"named twice, not a list last", R"("events":[)" + uploaded + R"(],"events":{})", 400, 0},
    };
    for (const auto& c : shares) {
        SCOPED_TRACE(c.name);
        // The member zz sorts after the others and is unknown to the route, and the events stand
        // before the names they belong to. The local id is new each time, so no case is answered
        // as a repeat of another.
        const std::string body = "{" + c.events + R"(,"zz":[1,2],"workspace_name":"Shared",)" + project(lowerUUID()) +
                                 R"(,"board_mode":"personal"})";
        const Answer shared = raw("/api/v1/workspaces/share-local-project", body);
        ASSERT_EQ(shared.status, c.status) << shared.text;
        if (c.status != 200) continue;
        const Answer listed = server.call(ann, "GET", server.eventsPath(shared.body) + "?after_sequence=0");
        ASSERT_EQ(listed.body.size(), c.stored);
        // The stored payload equals the original, so reading the list apart from the rest of the
        // body lost nothing.
        EXPECT_EQ(listed.body[0]["payload"], event["payload"]);
    }

    // The second task has its members in another order than the first, which must not matter to
    // the reader.
    const std::string tasks =
        R"([{"source_row_key":")" + importRowKey(2) + R"(","title":"First","composed_summary":"","initial_status":"backlog"},)"
        R"({"initial_status":"inMotion","title":"Second","composed_summary":"s","source_row_key":")" + importRowKey(3) + R"("}])";
    const std::string rest =
        R"("source":{"kind":"todoist_csv","adapter_version":"todoist_csv.v1","source_fingerprint":")" + importFingerprint +
        R"("},"contract_version":"dovede.workspace-import-intent.v1",)"
        R"("destination":{"project_name":"Imported","owner_team_id":null,"board_mode":"personal"})";
    struct ImportCase {
        const char* name;
        std::string intent;
        int status;
        std::size_t tasks;
    };
    // Inside an intent a repeated list is not refused as it is in a share: the later one counts. A
    // good list after a bad one therefore imports two tasks, and an empty list after a good one is
    // refused for having none.
    const std::vector<ImportCase> imports = {
        {"the tasks first, members sorting after them", R"({"tasks":)" + tasks + "," + rest + R"(,"zz":{"b":[1],"a":"\/"}})", 200, 2},
        {"the tasks last", "{" + rest + R"(,"tasks":)" + tasks + "}", 200, 2},
        {"named twice, the later list counts", R"({"tasks":[1,2,3],)" + rest + R"(,"tasks":)" + tasks + "}", 200, 2},
        {"named twice, an empty list last", R"({"tasks":)" + tasks + "," + rest + R"(,"tasks":[]})", 422, 0},
    };
    for (const auto& c : imports) {
        SCOPED_TRACE(c.name);
        // The digest the client computes: the canonical text of the intent as JSON reads it.
        const std::string digest = ::dovede::json::canonicalSHA256(json::parse(c.intent));
        // The digest was taken over the intent as parsed, where the later of two equal names has
        // won. The server has to arrive at the same reading, or the digests would differ and the
        // case would fail with a mismatch. The intent comes first in the body here, ahead of the
        // digest it is checked against.
        const std::string body = R"({"intent":)" + c.intent + R"(,"normalized_content_digest":")" + digest +
                                 R"(","client_import_id":")" + lowerUUID() +
                                 R"(","contract_version":"dovede.workspace-import-request.v1"})";
        const Answer imported = raw("/api/v1/workspaces/imports", body);
        ASSERT_EQ(imported.status, c.status) << imported.text;
        if (c.status == 200) {
            EXPECT_EQ(imported.body["imported_task_count"], c.tasks);
        }
    }
}

// Builds a team, gives it a board, and checks three rules: members reach the board through the
// team, only owners change the team, and the team never loses its last owner. The role change near
// the end is what finally lets the first owner go.
TEST(WorkspaceServer, TeamsGrantTheirWorkspacesAndKeepAnOwner) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const Account cat = server.account("cat@example.com");
    const json teamBody = {{"name", "Crew"}, {"client_creation_id", lowerUUID()}};
    const Answer team = server.call(ann, "POST", "/api/v1/teams", teamBody);
    ASSERT_EQ(team.status, 200) << team.text;
    const SharedTeam decoded = ::dovede::json::Codec<SharedTeam>::decode(team.body);
    EXPECT_EQ(decoded.name, "Crew");
    EXPECT_EQ(team.body["role"], "owner");
    // The same creation id gives the same team, as with workspaces.
    EXPECT_EQ(server.call(ann, "POST", "/api/v1/teams", teamBody).body["id"], team.body["id"]);
    const std::string t = "/api/v1/teams/" + team.body["id"].get<std::string>();

    const Answer invited = server.call(ann, "POST", t + "/invites", json{{"email", ben.email}});
    ASSERT_EQ(invited.status, 200) << invited.text;
    EXPECT_EQ(server.call(ben, "GET", "/api/v1/teams/invites/pending").body.size(), 1u);
    const std::string accept = "/api/v1/teams/invites/" + invited.body["id"].get<std::string>() + "/accept";
    // Cat holds the real invitation id and is still told there is none, since it was written to
    // another address.
    expectError(server.call(cat, "POST", accept), 404, std::nullopt);
    const Answer joined = server.call(ben, "POST", accept);
    ASSERT_EQ(joined.status, 200) << joined.text;
    EXPECT_EQ(joined.body["role"], "member");
    EXPECT_EQ(joined.body["members"].size(), 2u);

    // A project of the team reaches every member of the team, who cannot drop it alone.
    const Answer teamWorkspace = server.call(ann, "POST", "/api/v1/workspaces",
                                             json{{"name", "Team board"}, {"board_mode", "collective"},
                                                  {"client_creation_id", lowerUUID()}, {"owner_team_id", team.body["id"]}});
    ASSERT_EQ(teamWorkspace.status, 200) << teamWorkspace.text;
    EXPECT_EQ(teamWorkspace.body["owner_team_id"], team.body["id"]);
    const json seen = server.call(ben, "GET", "/api/v1/workspaces").body;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["role"], "member");
    // Ben reaches the board only through the team, and is listed among its members once.
    std::map<std::string, json> listedMembers;
    // A map by user id would hide a member listed twice, so the line below counts the list itself:
    // two entries for two people.
    for (const auto& member : seen[0]["members"]) listedMembers[member["user_id"]] = member;
    EXPECT_EQ(seen[0]["members"].size(), 2u);
    ASSERT_TRUE(listedMembers.contains(ben.userID));
    EXPECT_EQ(listedMembers[ben.userID]["role"], "member");
    // The person id is built from the user id in lower case, so the same account has the same
    // person id wherever it is listed.
    EXPECT_EQ(listedMembers[ben.userID]["person_id"], "person." + UUID::parse(ben.userID)->lowercaseString());
    EXPECT_EQ(listedMembers[ben.userID]["email"], ben.email);
    EXPECT_EQ(listedMembers[ann.userID]["role"], "owner");
    EXPECT_NO_THROW((void)::dovede::json::Codec<SharedWorkspace>::decode(seen[0]));
    EXPECT_EQ(server.append(ben, teamWorkspace.body, 0, createCommand("c.1", "Team task")).status, 200);
    const std::string w = "/api/v1/workspaces/" + teamWorkspace.body["id"].get<std::string>();
    // Ben's access comes from the team, so there is no membership of his own to give up here. He
    // would see the board again at once, and the request is refused with a code that says why.
    expectError(server.call(ben, "DELETE", w + "/members/me"), 409, "TEAM_GRANT_HOLDS");
    EXPECT_EQ(server.call(cat, "GET", "/api/v1/workspaces").body, json::array());
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/teams").body[0]["workspace_ids"], json::array({teamWorkspace.body["id"]}));

    // Ann is the only owner while these are sent, so both ways of losing her, leaving and stepping
    // down, are refused. Cat gets a 404 for the team where Ben gets a 403: a stranger is not told
    // that it exists.
    const std::vector<ErrorCase> cases = {
        {"stranger reads the team", server.call(cat, "PATCH", t + "/policy", json{{"project_creation_policy", "everyone"}}), 404, "TEAM_NOT_FOUND"},
        {"member changes the policy", server.call(ben, "PATCH", t + "/policy", json{{"project_creation_policy", "everyone"}}), 403, "OWNER_REQUIRED"},
        {"member creates under owners-only policy", server.call(ben, "POST", "/api/v1/workspaces", json{{"name", "x"}, {"board_mode", "personal"}, {"client_creation_id", lowerUUID()}, {"owner_team_id", team.body["id"]}}), 403, "TEAM_CREATION_RESTRICTED"},
        {"last owner leaves", server.call(ann, "POST", t + "/leave"), 409, "LAST_TEAM_OWNER"},
        {"last owner steps down", server.call(ann, "PATCH", t + "/members/" + ann.userID + "/role", json{{"role", "member"}}), 409, "LAST_TEAM_OWNER"},
        {"unknown role", server.call(ann, "PATCH", t + "/members/" + ben.userID + "/role", json{{"role", "admin"}}), 422, "COMMAND_INVALID"},
        {"no company to link", server.call(ann, "PUT", t + "/company-link"), 409, std::nullopt},
    };
    expectErrors(cases);
    const Answer promoted = server.call(ann, "PATCH", t + "/members/" + ben.userID + "/role", json{{"role", "owner"}});
    ASSERT_EQ(promoted.status, 200) << promoted.text;
    // This is the request that was refused above as LAST_TEAM_OWNER. With Ben promoted an owner
    // remains, and it succeeds.
    EXPECT_EQ(server.call(ann, "POST", t + "/leave").status, 200);
    EXPECT_EQ(server.call(ben, "GET", "/api/v1/teams").body[0]["members"].size(), 1u);
}

// Looks at a deleted workspace at two moments a second apart, just before and exactly at the end
// of its restore window. The window is 129,600 seconds, or 36 * 3600.
TEST(WorkspaceServer, ADeletedWorkspaceStaysListedForItsRestoreWindowOnly) {
    WorkspaceServer server;
    Account ann = server.account("ann@example.com");
    Account ben = server.account("ben@example.com");
    const json workspace = server.workspace(ann);
    const std::string w = "/api/v1/workspaces/" + workspace["id"].get<std::string>();
    const Answer invited = server.call(ann, "POST", w + "/invites", json{{"email", ben.email}});
    ASSERT_EQ(invited.status, 200) << invited.text;
    ASSERT_EQ(server.call(ben, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept").status, 200);

    // Read just before the deletion, since the deletion time is later compared with it to the
    // second. The server's clock moves only when a test moves it.
    const std::int64_t deletedAt = server.now.load();
    ASSERT_EQ(server.call(ann, "DELETE", w).status, 200);
    // One second before the window closes, both still see it, marked deleted and by whom.
    server.now = deletedAt + 129'600 - 1;
    // Signed in afresh: the first access tokens have expired by now.
    const auto signedIn = [&](Account who) {
        who.token = server.caller.login(who.email).body["access_token"];
        return who;
    };
    // Signs both in after the clock has moved. A token from before the move would give 401, and
    // the listings could not be read at all.
    ann = signedIn(ann);
    ben = signedIn(ben);
    for (const Account& who : {ann, ben}) {
        const json listed = server.call(who, "GET", "/api/v1/workspaces").body;
        ASSERT_EQ(listed.size(), 1u) << who.email;
        const SharedWorkspace read = ::dovede::json::Codec<SharedWorkspace>::decode(listed[0]);
        // The deletion time is that of the request and does not shift with the time of reading.
        EXPECT_EQ(read.deletedAt, Instant::fromUnixSeconds(deletedAt));
        EXPECT_EQ(read.deletedByUserID, UUID::parse(ann.userID));
    }
    // At 36 hours it leaves every listing and can no longer be restored.
    server.now = deletedAt + 129'600;
    ann = signedIn(ann);
    ben = signedIn(ben);
    // At exactly 129,600 seconds the workspace is already gone, so the last moment that counts is
    // 129,599. Both accounts are checked, as the listing is made for each.
    EXPECT_EQ(server.call(ben, "GET", "/api/v1/workspaces").body, json::array());
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/workspaces").body, json::array());
    // The owner still gets 410 and not 404: restoring is refused because the time is over,
    // although the workspace no longer appears in a list.
    expectError(server.call(ann, "POST", w + "/restore"), 410, "WORKSPACE_DELETED");
}

// One project is seen by three people: the team's owner, a team member and a guest invited
// directly. They all see the project, but only the first two may learn the team's name, its policy
// and their role in it.
TEST(WorkspaceServer, AWorkspaceRecordNamesItsTeamToTheTeamsMembersOnly) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const Account cat = server.account("cat@example.com");
    // Leaves out the creation id, which the route accepts; it only serves to recognise a retry.
    const std::string teamID = server.call(ann, "POST", "/api/v1/teams", json{{"name", "Crew"}}).body["id"];
    const std::string t = "/api/v1/teams/" + teamID;
    const Answer teamInvite = server.call(ann, "POST", t + "/invites", json{{"email", ben.email}});
    ASSERT_EQ(teamInvite.status, 200) << teamInvite.text;
    ASSERT_EQ(server.call(ben, "POST", "/api/v1/teams/invites/" + teamInvite.body["id"].get<std::string>() + "/accept").status,
              200);
    const json workspace = server.workspace(ann);
    const std::string w = "/api/v1/workspaces/" + workspace["id"].get<std::string>();
    // The project starts as Ann's own and is then given to the team. The flag about deleting
    // attachments has to be false here, so the move cannot take any files with it.
    ASSERT_EQ(server.call(ann, "POST", w + "/owner", json{{"owner_team_id", teamID}, {"confirm_attachment_deletion", false}})
                  .status,
              200);
    // Cat reaches the project by a direct invitation, not through the team.
    const Answer invited = server.call(ann, "POST", w + "/invites", json{{"email", cat.email}});
    ASSERT_EQ(server.call(cat, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept").status, 200);

    struct Case {
        const Account& who;
        std::optional<SharedWorkspaceOwnerTeam> team;
    };
    const UUID team = *UUID::parse(teamID);
    // The policy is that of a new team, which lets only owners create projects. The last field is
    // the reader's own role in the team, so the owner and the member get different records of the
    // same team.
    const std::vector<Case> cases{
        {ann, SharedWorkspaceOwnerTeam{team, "Crew", TeamCreationPolicy::owners, SharedWorkspaceRole::owner}},
        {ben, SharedWorkspaceOwnerTeam{team, "Crew", TeamCreationPolicy::owners, SharedWorkspaceRole::member}},
        {cat, std::nullopt},
    };
    for (const auto& c : cases) {
        const json listed = server.call(c.who, "GET", "/api/v1/workspaces").body;
        ASSERT_EQ(listed.size(), 1u) << c.who.email;
        const SharedWorkspace read = ::dovede::json::Codec<SharedWorkspace>::decode(listed[0]);
        EXPECT_EQ(read.ownerTeam, c.team) << c.who.email;
        // The bare id is shown to Cat as well. What is kept from her is the record that describes
        // the team.
        EXPECT_EQ(read.ownerTeamID, team) << c.who.email;
    }
}

// Gives a project to a team, stores a file in it and takes it back to one account. The return
// deletes the project's files, so it is refused until the request says that this is understood.
TEST(WorkspaceServer, MovingATeamProjectToOneAccountDeletesItsAttachmentsOnlyWhenConfirmed) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const std::string teamID = server.call(ann, "POST", "/api/v1/teams", json{{"name", "Crew"}}).body["id"];
    const json workspace = server.workspace(ann);
    const std::string owner = "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/owner";
    const Answer toTeam = server.call(ann, "POST", owner, json{{"owner_team_id", teamID}, {"confirm_attachment_deletion", false}});
    ASSERT_EQ(toTeam.status, 200) << toTeam.text;
    EXPECT_EQ(toTeam.body["owner_team_id"], teamID);
    // Moving into a team deletes nothing, and the reply says so with a count of 0.
    EXPECT_EQ(toTeam.body["attachments_deleted"], 0);

    const std::string projectPath = "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
                                    workspace["projects"][0]["id"].get<std::string>();
    const Answer started = server.call(ann, "POST", projectPath + "/attachments/uploads",
                                       json{{"work_item_id", "work.1"}, {"filename", "a.txt"}, {"content_type", "text/plain"},
                                            {"byte_size", 3}, {"attachment_id", "attachment.1"}});
    ASSERT_EQ(server.caller.raw("PUT", started.body["upload_url"], "abc", {{"Content-Type", "text/plain"}}).status, 200);
    // The file has to be completed, as the count below is of finished attachments and the download
    // check needs one.
    ASSERT_EQ(server.call(ann, "POST", projectPath + "/attachments/uploads/" + started.body["upload_id"].get<std::string>() + "/complete").status, 200);

    expectError(server.call(ann, "POST", owner, json{{"owner_team_id", nullptr}, {"confirm_attachment_deletion", false}}), 409,
                "DOWNGRADE_DELETES_ATTACHMENTS");
    // The refused move left the file in place. It must not delete first and ask afterwards.
    EXPECT_EQ(server.call(ann, "GET", projectPath + "/attachments/attachment.1/download").status, 200);
    const Answer moved = server.call(ann, "POST", owner, json{{"owner_team_id", nullptr}, {"confirm_attachment_deletion", true}});
    ASSERT_EQ(moved.status, 200) << moved.text;
    EXPECT_EQ(moved.body["attachments_deleted"], 1);
    // The field is left out and not sent as null when the project belongs to an account.
    EXPECT_FALSE(moved.body.contains("owner_team_id"));
    // With the confirmed move the file is gone at once, even for the owner who uploaded it.
    expectError(server.call(ann, "GET", projectPath + "/attachments/attachment.1/download"), 404, "ATTACHMENT_NOT_FOUND");
}

// Declares a period for Ben and looks at it from three sides: his own, that of Ann, who shares a
// workspace with him, and that of Cat, who does not. Only Ben may change it, Ann may read it, and
// to Cat it does not exist.
TEST(WorkspaceServer, AvailabilityIsEachAccountsOwnAndSharedWithItsWorkspaces) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const Account cat = server.account("cat@example.com");
    const json workspace = server.workspace(ann);
    server.join(ann, workspace, ben);
    const json holiday = {{"kind", "holiday"}, {"availability", "unavailable"}, {"starts_on", "2026-08-03"}, {"ends_on", "2026-08-14"}};
    const Answer declared = server.call(ben, "POST", "/api/v1/availability/me", holiday);
    ASSERT_EQ(declared.status, 200) << declared.text;
    EXPECT_EQ(declared.body["user_id"], ben.userID);
    const std::string mine = "/api/v1/availability/me/" + declared.body["id"].get<std::string>();

    // Each pair spoils one field of a valid period from 3 to 14 August 2026. Some are plainly
    // unreadable; others are wrong only beside the rest, such as an end on 1 August, two days
    // before the start, and 30 February, which is well formed but no date.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"kind", "sabbatical"}, {"availability", "busy"}, {"starts_on", "2026-02-30"}, {"ends_on", "2026-08-01"},
             {"starts_on", "3 August"}, {"ends_on", "2027-08-04"}}) {
        SCOPED_TRACE(key + "=" + value);
        json body = holiday;
        body[key] = value;
        expectError(server.call(ben, "POST", "/api/v1/availability/me", body), 422, "COMMAND_INVALID");
    }
    // 366 days away is the longest period; a 367th day above is refused.
    json longest = holiday;
    longest["ends_on"] = "2027-08-03";
    // Both ends count: 3 August 2026 to 3 August 2027 is 365 days apart and so 366 days long.
    // Ending one day later makes 367. The limit holds for a change just as for a new period.
    ASSERT_EQ(server.call(ben, "PUT", mine, longest).status, 200);
    longest["ends_on"] = "2027-08-04";
    expectError(server.call(ben, "PUT", mine, longest), 422, "COMMAND_INVALID");
    // Another account can neither change nor remove it.
    expectError(server.call(cat, "PUT", mine, holiday), 404, std::nullopt);
    expectError(server.call(cat, "DELETE", mine), 404, std::nullopt);
    // Starts again from the original holiday, so this change also takes the end back from 2027 to
    // 14 August 2026. A change sends the whole period and not only the field that differs.
    json limited = holiday;
    limited["availability"] = "limited";
    const Answer updated = server.call(ben, "PUT", mine, limited);
    ASSERT_EQ(updated.status, 200) << updated.text;
    EXPECT_EQ(updated.body["availability"], "limited");
    // A change keeps the moment of the first declaration, which shows that the period was altered
    // and not replaced by a new one.
    EXPECT_EQ(updated.body["created_at"], declared.body["created_at"]);

    const std::string team = "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/availability";
    const Answer seen = server.call(ann, "GET", team);
    ASSERT_EQ(seen.body.size(), 1u);
    EXPECT_EQ(seen.body[0]["email"], "ben@example.com");
    EXPECT_EQ(seen.body[0]["availability"], "limited");
    // Cat is no member of the workspace, so its list of absences is a 404 and not an empty list.
    expectError(server.call(cat, "GET", team), 404, std::nullopt);
    ASSERT_EQ(server.call(ben, "DELETE", mine).status, 200);
    EXPECT_EQ(server.call(ben, "GET", "/api/v1/availability/me").body, json::array());
}

// Uses two workspaces of one owner, one with an event and one without, to show that the offer
// depends on both the person and the history. Afterwards it reads the routes that belong to agents
// and to the momentum of a project.
TEST(WorkspaceServer, AgentReportingIsOfferedOnlyToTheOwnerOfAProjectWithoutHistory) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const json fresh = server.workspace(ann);
    const json used = server.workspace(ann);
    server.join(ann, fresh, ben);
    ASSERT_EQ(server.append(ann, used, 0, createCommand("c.1", "x")).status, 200);
    // Only asks whether reporting is on or could be turned on. The lambda below sends to the same
    // path with POST and does turn it on, so the two must not be confused.
    auto enablement = [&](const Account& who, const json& workspace) {
        return server.call(who, "GET", "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
                                           workspace["projects"][0]["id"].get<std::string>() + "/agent-enablement");
    };
    auto enable = [&](const Account& who, const json& workspace) {
        return server.call(who, "POST", "/api/v1/workspaces/" + workspace["id"].get<std::string>() + "/projects/" +
                                            workspace["projects"][0]["id"].get<std::string>() + "/agent-enablement");
    };
    EXPECT_EQ(enablement(ann, fresh).body, json({{"enabled", false}, {"eligible", true}}));
    // The reason differs for each obstacle. Ben is a member of the fresh project and fails as a
    // person; Ann owns the used project and fails because of its one event.
    EXPECT_EQ(enablement(ben, fresh).body["reason"], "not_owner");
    EXPECT_EQ(enablement(ann, used).body["reason"], "has_history");
    // The refusals are tried before the project is enabled, since afterwards they could be owing
    // to its being enabled already.
    expectError(enable(ben, fresh), 403, "OWNER_REQUIRED");
    expectError(enable(ann, used), 409, std::nullopt);
    const Answer enabled = enable(ann, fresh);
    ASSERT_EQ(enabled.status, 200) << enabled.text;
    EXPECT_EQ(enabled.body["event_contract_version"], 5);
    EXPECT_EQ(enablement(ann, fresh).body["enabled"], true);
    for (const auto& listed : server.call(ann, "GET", "/api/v1/workspaces").body) {
        // Enabling moves the project to contract version 5, and the other project of the same
        // owner stays at 2.
        EXPECT_EQ(listed["projects"][0]["event_contract_version"], listed["id"] == fresh["id"] ? 5 : 2);
    }
    // The setup names both its workspace and its project; an account without connections
    // lists none.
    expectError(server.call(ann, "GET", "/api/v1/agent-connections/setup?workspace_id=" + fresh["id"].get<std::string>()), 422,
                "COMMAND_INVALID");
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/agent-connections").body, json({{"connections", json::array()}}));

    const std::string momentum = "/api/v1/workspaces/" + fresh["id"].get<std::string>() +
                                 "/world-model/momentum?project_id=" + fresh["projects"][0]["id"].get<std::string>();
    // Ben is a plain member, so reading momentum does not take ownership. The time asked for comes
    // back in the same form, so the answer says which moment it describes.
    const Answer answered = server.call(ben, "GET", momentum + "&as_of=2026-03-01T09:30:00Z");
    ASSERT_EQ(answered.status, 200) << answered.text;
    EXPECT_EQ(answered.body["project_id"], fresh["projects"][0]["id"]);
    EXPECT_EQ(answered.body["as_of"], "2026-03-01T09:30:00Z");
    EXPECT_EQ(answered.body["privacy"].size(), 3u);
    expectError(server.call(ann, "GET", momentum + "&as_of=yesterday"), 422, "COMMAND_INVALID");
    // Both the workspace and the project exist and belong to Ann, but the project is not in that
    // workspace. It is looked for only within the workspace of the path, so the answer is 404.
    expectError(server.call(ann, "GET", "/api/v1/workspaces/" + fresh["id"].get<std::string>() +
                                            "/world-model/momentum?project_id=" + used["projects"][0]["id"].get<std::string>()),
                404, std::nullopt);
}

// Sends batches in which good and bad envelopes are mixed. A bad one is reported in its own place
// in the results and does not hold up the others; only a body that is no list at all is refused as
// a whole.
TEST(WorkspaceServer, WorldModelEnvelopesAreAcceptedOnceAndCheckedOneByOne) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    // The tenant is Ann's address in mixed case, which has to count as hers. The pair of tenant
    // and source event id decides what is a duplicate, so the faulty copies below are given ids of
    // their own.
    const json envelope = {{"tenant_id", "Ann@Example.com"}, {"source_app", "dovede"}, {"source_event_id", "event.1"},
                           {"actor_source_user_id", "person.1"}, {"actor_email", "ann@example.com"},
                           {"subject_type", "task"}, {"subject_id", "work.1"}, {"event_type", "task_created"},
                           {"payload_schema_version", 1}, {"mapping_version", "1"},
                           {"occurred_at", "2026-03-05T14:07:09Z"}, {"payload", json::object()}};
    json badSubject = envelope;
    badSubject["source_event_id"] = "event.2";
    badSubject["subject_type"] = "meeting";
    json noTime = envelope;
    noTime["source_event_id"] = "event.3";
    noTime.erase("occurred_at");
    // Four entries give one accepted and three rejected: an unknown subject type, a missing time
    // and a bare number. The request as a whole still succeeds with 200, and the results stand in
    // the order sent, so the second belongs to event.2.
    const Answer first = server.call(ann, "POST", "/world-model/ingest/dovede", json::array({envelope, badSubject, noTime, 7}));
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["accepted"], 1);
    EXPECT_EQ(first.body["rejected"], 3);
    EXPECT_EQ(first.body["results"][0]["status"], "accepted");
    EXPECT_EQ(first.body["results"][1]["source_event_id"], "event.2");
    EXPECT_TRUE(first.body["results"][2]["reason"].is_string());
    const Answer again = server.call(ann, "POST", "/world-model/ingest/dovede", json::array({envelope}));
    EXPECT_EQ(again.body["duplicates"], 1);
    // A duplicate is answered with the id given the first time, so a sender that lost the first
    // answer still learns it.
    EXPECT_EQ(again.body["results"][0]["event_id"], first.body["results"][0]["event_id"]);
    // An account writes only under its own tenant, and its envelopes never make another's duplicates.
    const Answer foreign = server.call(ben, "POST", "/world-model/ingest/dovede", json::array({envelope}));
    // Ben sends Ann's envelope unchanged. It is rejected because its tenant is not his, and it is
    // not called a duplicate, which would tell him that Ann had sent it.
    EXPECT_EQ(foreign.body["rejected"], 1);
    EXPECT_EQ(foreign.body["results"][0]["status"], "rejected");
    json bens = envelope;
    bens["tenant_id"] = "ben@example.com";
    // The source event id is the one Ann used, yet it is accepted as new, as it stands under
    // another tenant.
    EXPECT_EQ(server.call(ben, "POST", "/world-model/ingest/dovede", json::array({bens})).body["accepted"], 1);
    expectError(server.caller.call("POST", "/world-model/ingest/dovede", json::array({envelope})), 401, std::nullopt);
    // The envelope itself is good, but it is not inside a list, and the route takes only lists.
    expectError(server.call(ann, "POST", "/world-model/ingest/dovede", envelope), 422, std::nullopt);
}

// The tokens of `count` new members of the owner's workspace: concurrent writers are
// different members (an account has one append under way at a time, and one waiting).
std::vector<std::string> memberTokens(testing::DevServerCaller& caller, const std::string& ownerToken,
                                      const std::string& workspaceID, int count) {
    std::vector<std::string> tokens;
    for (int index = 0; index < count; ++index) {
        // The addresses are fixed by the index, so this can be called once per server: a second
        // call would sign up the same addresses again.
        const std::string email = "writer." + std::to_string(index) + "@example.com";
        const std::string token = caller.signup(email).body["access_token"];
        const Answer invited =
            caller.call("POST", "/api/v1/workspaces/" + workspaceID + "/invites", json{{"email", email}}, ownerToken);
        const Answer accepted =
            caller.call("POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept", {}, token);
        // The throw stops the caller before it starts writers that could not write. The tokens are
        // returned in the order of the addresses.
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
        tokens.push_back(token);
    }
    return tokens;
}

// Clients, one per token, that append until they have `perClient` acknowledged events each,
// re-reading the latest sequence after every refusal, as the app's stale-sequence recovery
// does. Returns the acknowledged event ids by sequence.
std::map<std::int64_t, std::string> appendConcurrently(const std::string& baseURL, const std::vector<std::string>& tokens,
                                                       const std::string& eventsPath, int perClient,
                                                       std::atomic<bool>& stop, std::atomic<int>& appended) {
    // Guards the map, which the clients write together. Each client keeps its base, its counters
    // and its connection to itself, and only `stop` and `appended` are shared besides, both
    // atomic.
    std::mutex mutex;
    std::map<std::int64_t, std::string> acknowledged;
    std::vector<std::thread> threads;
    for (std::size_t client = 0; client < tokens.size(); ++client) {
        const std::string& token = tokens[client];
        threads.emplace_back([&, client] {
            testing::DevServerCaller caller{baseURL};
            // Starts at 0 whatever the log holds. If others were quicker, the first refusal tells
            // the client the true number.
            std::int64_t base = 0;
            // Ends a client when it has its events, when it is told to stop, or after 200 attempts
            // for each event it wants: 2,400 for 12. The last bound keeps a test from hanging if
            // appends were refused for ever; the missing events then show in the count.
            for (int done = 0, attempt = 0; done < perClient && !stop && attempt < perClient * 200; ++attempt) {
                // The command id depends on how many events this client has had acknowledged and
                // not on the attempt. After a refusal the same command therefore goes out again
                // with a newer base, and it gets a new id only after success.
                const json body = {{"base_sequence", base},
                                   {"command", createCommand("c." + std::to_string(client) + "." + std::to_string(done), "Task")},
                                   {"producer_contract", "dovede.lifecycle.v2"}};
                const Answer answer = caller.call("POST", eventsPath, body, token);
                // Takes the number from the refusal and tries again at once. By then another
                // client may have moved the log on, so several refusals in a row are normal.
                if (answer.status == 409) {
                    base = answer.body["detail"]["latest_sequence"];
                    continue;
                }
                // Any other answer ends this client without an error of its own. The callers
                // notice by the number of acknowledged events.
                if (answer.status != 200) return;
                std::lock_guard lock(mutex);
                for (const auto& envelope : answer.body["events"]) {
                    // If the server gave one sequence to two events, the second would replace the
                    // first here and the map would come out smaller than the number of appends.
                    acknowledged[envelope["server_sequence"]] = envelope["event_id"];
                }
                base = answer.body["latest_sequence"];
                ++done;
                ++appended;
            }
        });
    }
    // The threads use the arguments and the locals above by reference, so they have to end before
    // this returns.
    for (auto& thread : threads) thread.join();
    return acknowledged;
}

// Checks two things: that the log counts 1, 2, 3 without a gap, and that each acknowledged event
// stands at its number with its own id. The log may hold more than was acknowledged, since a
// server can store an event and die before the answer gets out, but never less.
void expectGapFree(const std::map<std::int64_t, std::string>& bySequence, const json& listed) {
    ASSERT_TRUE(listed.is_array());
    std::int64_t expected = 1;
    std::set<std::string> ids;
    for (const auto& envelope : listed) {
        EXPECT_EQ(envelope["server_sequence"], expected++);
        ids.insert(envelope["event_id"].get<std::string>());
    }
    for (const auto& [sequence, id] : bySequence) {
        SCOPED_TRACE(sequence);
        // Stops before the lookup below would go past the end of the list. Sequence 1 is at index
        // 0, hence the subtraction.
        ASSERT_LE(sequence, static_cast<std::int64_t>(listed.size()));
        EXPECT_EQ(listed[static_cast<std::size_t>(sequence - 1)]["event_id"], id);
    }
}

// Eight members each append 12 events to one project at the same time, and the resulting log must
// be the same as if they had taken turns.
TEST(WorkspaceServer, EightConcurrentClientsGetGapFreeSequences) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const json workspace = server.workspace(ann);
    std::atomic<bool> stop{false};
    std::atomic<int> appended{0};
    const auto writers = memberTokens(server.caller, ann.token, workspace["id"], 8);
    const auto acknowledged =
        appendConcurrently(server.caller.baseURL, writers, server.eventsPath(workspace), 12, stop, appended);
    // 8 * 12 = 96 different sequences. Fewer would mean that a client gave up or that a number was
    // handed out twice.
    EXPECT_EQ(acknowledged.size(), 8u * 12u);
    const Answer listed = server.call(ann, "GET", server.eventsPath(workspace) + "?after_sequence=0");
    // Nothing was interrupted here, so the log must hold just what was acknowledged and no event
    // more.
    EXPECT_EQ(listed.body.size(), acknowledged.size());
    expectGapFree(acknowledged, listed.body);
}

TEST(WorkspaceServerProcess, EveryAcknowledgedEventSurvivesAKillAndRestart) {
    // Declared outside the inner block, so the data outlives the first process and the second one
    // can open it.
    testing::ScratchFolder folder;
    // The token is also used after the restart, so a token issued before the kill has to be good
    // for the new process.
    std::string token;
    std::string eventsPath;
    std::map<std::int64_t, std::string> acknowledged;
    {
        testing::DevServerProcess process(testing::devServerProgram(), folder / "data");
        testing::DevServerCaller caller{process.baseURL};
        token = caller.signup("ann@example.com").body["access_token"];
        const Answer created = caller.call("POST", "/api/v1/workspaces",
                                           json{{"name", "Crash"}, {"board_mode", "personal"}, {"client_creation_id", lowerUUID()}},
                                           token);
        ASSERT_EQ(created.status, 200) << created.text;
        eventsPath = "/api/v1/workspaces/" + created.body["id"].get<std::string>() + "/projects/" +
                     created.body["projects"][0]["id"].get<std::string>() + "/events";
        // The members join before the writing starts, so that requests under way at the kill are
        // appends.
        const auto members = memberTokens(caller, token, created.body["id"], 8);
        std::atomic<bool> stop{false};
        std::atomic<int> appended{0};
        // Lets the waiting loop below end if the writers finish or give up before 40 events;
        // without it the test could wait for ever. The count is then checked and fails.
        std::atomic<bool> finished{false};
        std::thread writers([&] {
            // Asks for 1,000 events from each client, far more than the 40 waited for, so the kill
            // falls in the middle of the writing. The map is written by this thread and read only
            // after it has been joined.
            acknowledged = appendConcurrently(process.baseURL, members, eventsPath, 1000, stop, appended);
            finished = true;
        });
        // Kill it mid-stream, once enough writes are acknowledged: count them, not the clock.
        while (appended < 40 && !finished) std::this_thread::yield();
        // SIGKILL cannot be caught, so the server gets no chance to finish or flush anything. stop
        // is set only afterwards; set before, it could let the writers go quiet and the kill would
        // interrupt nothing.
        process.stop(SIGKILL);
        stop = true;
        writers.join();
    }
    ASSERT_GE(acknowledged.size(), 40u);
    // Opens the same data folder, which is all that the two processes share.
    testing::DevServerProcess restarted(testing::devServerProgram(), folder / "data");
    testing::DevServerCaller caller{restarted.baseURL};
    const Answer listed = caller.call("GET", eventsPath + "?after_sequence=0", {}, token);
    ASSERT_EQ(listed.status, 200) << listed.text;
    // An event that was acknowledged and is missing, or that now has another number, fails here.
    // Events beyond the acknowledged ones are allowed, as an answer may have been cut off by the
    // kill.
    expectGapFree(acknowledged, listed.body);
    // The log goes on from where it stands.
    const Answer next = caller.call("POST", eventsPath,
                                    json{{"base_sequence", listed.body.size()}, {"command", createCommand("after", "x")},
                                         {"producer_contract", "dovede.lifecycle.v2"}},
                                    token);
    ASSERT_EQ(next.status, 200) << next.text;
    // The base is the length of the recovered log and not the last acknowledged number, because
    // the log may hold unacknowledged events that count too.
    EXPECT_EQ(next.body["latest_sequence"], listed.body.size() + 1);
}

// ---- What one member or account may not do to another

TEST(WorkspaceServer, AnAttachmentIdBelongsToItsFirstUploaderAndKeepsItsFirstBytes) {
    WorkspaceServer server;
    const Account alice = server.account("alice@example.com");
    const Account carol = server.account("carol@example.com");
    const json workspace = server.workspace(alice);
    server.join(alice, workspace, carol);
    const Answer created = server.append(alice, workspace, 0, createCommand("command.1", "Plan"));
    ASSERT_EQ(created.status, 200) << created.text;
    const std::string itemID = created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    AttachmentFlow flow{server, alice, workspace};
    // Unlike flow.start, names the real task, so the same file can later be attached to it.
    const auto start = [&](const Account& who) {
        return server.call(who, "POST", flow.projectPath() + "/attachments/uploads",
                           json{{"work_item_id", itemID}, {"filename", "notes.txt"}, {"content_type", "text/plain"},
                                {"byte_size", 3}, {"attachment_id", "attachment.1"}});
    };
    // Follows the whole way from link to bytes. If the link is refused it returns the text of the
    // refusal, so a failed comparison shows what the server said.
    const auto downloaded = [&](const Account& who) {
        const Answer link = flow.link(&who);
        return link.status == 200 ? server.caller.raw("GET", link.body["download_url"], "").text : link.text;
    };
    const Answer first = start(alice);
    ASSERT_EQ(flow.put(first.body, "abc").status, 200);
    const Answer completed = flow.complete(first.body);
    ASSERT_EQ(completed.status, 200) << completed.text;

    // Carol's start under Alice's id is refused before any bytes, whether a task holds the
    // file or not, and she cannot take it back.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by a task" : "not held by a task");
        if (held) {
            ASSERT_EQ(server.append(alice, workspace, 1, attachCommand("command.2", itemID, completed.body)).status, 200);
        }
        // Tried once while the file is merely uploaded and once while a task holds it. A check
        // that looked only at files on the board would let the first attempt through.
        const Answer taken = start(carol);
        expectError(taken, 409, "ATTACHMENT_ID_IN_USE");
        EXPECT_EQ(taken.body["detail"]["message"], "Another member's file already uses this attachment id.");
        expectError(server.call(carol, "DELETE", flow.projectPath() + "/attachments/attachment.1"), 403, std::nullopt);
        // Neither Carol's start nor her deletion had an effect: Alice still gets her own bytes.
        EXPECT_EQ(downloaded(alice), "abc");
    }

    // The uploader may start again under the id (a retry), but a later completed upload
    // never replaces the bytes the first one fixed, for anyone.
    const Answer second = start(alice);
    ASSERT_EQ(second.status, 200) << second.text;
    // The new bytes have the announced length of 3 and are accepted like any upload; completing
    // them succeeds too. They differ from the first ones so that the next check can tell which are
    // handed out.
    ASSERT_EQ(flow.put(second.body, "xyz").status, 200);
    ASSERT_EQ(flow.complete(second.body).status, 200);
    EXPECT_EQ(downloaded(alice), "abc");
    // Carol is asked as well, so that a replacement seen only by other members would not go
    // unnoticed.
    EXPECT_EQ(downloaded(carol), "abc");
    // Another project's ids are its own.
    AttachmentFlow carols{server, carol, server.workspace(carol)};
    EXPECT_EQ(carols.start("abc").status, 200);
}

// A world-model envelope as the client sends it, for the account's tenant.
json worldModelEnvelope(const std::string& tenant, const std::string& sourceEventID) {
    // A complete and valid envelope in which only the tenant and the source event id vary, the two
    // values that decide what counts as the same event.
    return {{"tenant_id", tenant}, {"source_app", "dovede"}, {"source_event_id", sourceEventID},
            {"actor_source_user_id", "person.1"}, {"actor_email", "ann@example.com"},
            {"subject_type", "task"}, {"subject_id", "work.1"}, {"event_type", "task_created"},
            {"payload_schema_version", 1}, {"mapping_version", "1"},
            {"occurred_at", "2026-03-05T14:07:09Z"}, {"payload", json::object()}};
}

TEST(WorkspaceServer, AWorldModelIngestIsOneBoundedWriteKeyedOnTheAccountAndSourceEvent) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const std::string ingest = "/world-model/ingest/dovede";
    // However the tenant's address is written, one source event is stored once, and one sent
    // twice in a batch is stored once too.
    const Answer first = server.call(ann, "POST", ingest, json::array({worldModelEnvelope("ann@example.com", "event.1"),
                                                                      worldModelEnvelope("ANN@example.com", "event.1")}));
    ASSERT_EQ(first.status, 200) << first.text;
    // One request with the event twice, the tenant written in two ways: the first is stored and
    // the second, within the same batch, is already a duplicate of it and gets the same id.
    EXPECT_EQ(first.body["accepted"], 1);
    EXPECT_EQ(first.body["duplicates"], 1);
    EXPECT_EQ(first.body["results"][1]["event_id"], first.body["results"][0]["event_id"]);
    const Answer again = server.call(ann, "POST", ingest, json::array({worldModelEnvelope("Ann@Example.COM", "event.1")}));
    EXPECT_EQ(again.body["duplicates"], 1) << again.text;
    EXPECT_EQ(again.body["results"][0]["event_id"], first.body["results"][0]["event_id"]);

    // The client's largest batch is taken whole; one more envelope is refused unread.
    json batch = json::array();
    for (int i = 0; i < 500; ++i) batch.push_back(worldModelEnvelope("ann@example.com", "batch." + std::to_string(i)));
    // Exactly 500 envelopes, all with new ids, are taken in one request.
    const Answer full = server.call(ann, "POST", ingest, batch);
    ASSERT_EQ(full.status, 200) << full.text.substr(0, 200);
    EXPECT_EQ(full.body["accepted"], 500);
    batch.push_back(worldModelEnvelope("ann@example.com", "batch.500"));
    const Answer over = server.call(ann, "POST", ingest, batch);
    // The batch now has 501 envelopes, of which only the last would be new. It is refused by its
    // number, with a message that states the limit.
    expectError(over, 413, std::nullopt);
    EXPECT_EQ(over.body["detail"]["message"], "An ingest takes at most 500 envelopes at a time.");
    // Refused whole: none of it was kept.
    batch.erase(batch.begin(), batch.begin() + 499);
    // What is left of the batch is 499 and 500. The first was stored with the full batch and the
    // second was seen only in the refused one, so one acceptance shows that the refusal kept
    // nothing; had it been stored, both would be duplicates.
    EXPECT_EQ(server.call(ann, "POST", ingest, batch).body["accepted"], 1);
}

// Holds one account's world-model ingests at their turn until released.
class IngestGate {
public:
    // Affects ingests that reach pass from now on. One account is held at a time, and a second
    // call replaces the first.
    void hold(const std::string& accountID) {
        std::lock_guard lock(mutex_);
        held_ = accountID;
    }
    // Called by the server during an ingest, on the thread that does it. For an account that is
    // not held it returns at once, also when none is held. Otherwise it announces itself, so that
    // waitForHeld can see it, and sleeps until release empties held_.
    void pass(const std::string& accountID) {
        std::unique_lock lock(mutex_);
        if (accountID != held_) return;
        ++waiting_;
        changed_.notify_all();
        // The condition is checked again after each wake, because entering and releasing use the
        // same condition variable and a wake may be meant for another waiter. Waiting gives up the
        // mutex, so other accounts can still pass.
        changed_.wait(lock, [this] { return !held_; });
        --waiting_;
    }
    // Returns false after ten seconds and so turns an ingest that never arrives into a failed test
    // and not one that hangs.
    bool waitForHeld(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_ >= count; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        // Emptying held_ frees whoever waits and also lets later ingests of that account through
        // without stopping.
        held_.reset();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> held_;
    // How many ingests are asleep in pass at the moment, not how many have ever been there.
    int waiting_ = 0;
};

TEST(WorkspaceServer, OneAccountsLongIngestLeavesAnothersAnsweredAtOnce) {
    // Declared before the server, so it is destroyed after it: the server's option holds a
    // reference to the gate for as long as it runs.
    IngestGate gate;
    WorkspaceServer server;
    server.configure = [&gate](DevServerOptions& options) {
        options.whileIngesting = [&gate](const std::string& accountID) { gate.pass(accountID); };
    };
    // The server was already running when configure was set. The hook takes effect with the
    // restart, and the accounts are made after that.
    server.restart();
    const Account ann = server.account("ann@example.com");
    const Account ben = server.account("ben@example.com");
    const std::string ingest = "/world-model/ingest/dovede";
    gate.hold(ann.userID);
    // Ann's ingest holds her turn; a second of hers with the same event waits behind it.
    std::vector<Answer> anns(2);
    std::vector<std::thread> senders;
    senders.emplace_back([&] {
        testing::DevServerCaller own{server.caller.baseURL, {}};
        anns[0] = own.call("POST", ingest, json::array({worldModelEnvelope(ann.email, "event.1")}), ann.token);
    });
    // The second ingest may start only when the first is known to be holding the turn; without
    // this wait the two could arrive in either order and nothing would be shown.
    ASSERT_TRUE(gate.waitForHeld(1));
    senders.emplace_back([&] {
        testing::DevServerCaller own{server.caller.baseURL, {}};
        anns[1] = own.call("POST", ingest, json::array({worldModelEnvelope(ann.email, "event.1")}), ann.token);
    });
    // Meanwhile Ben's ingest and anyone's other request are answered.
    const Answer bens = server.call(ben, "POST", ingest, json::array({worldModelEnvelope(ben.email, "event.1")}));
    // Ben's answer arrives while the gate is still closed. If one account's ingest blocked the
    // others, the call would not return, since the release comes only further down.
    EXPECT_EQ(bens.status, 200) << bens.text;
    EXPECT_EQ(bens.body["accepted"], 1);
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/auth/me").status, 200);
    gate.release();
    for (auto& sender : senders) sender.join();
    // Ann's two were one after the other: the event is stored once.
    ASSERT_EQ(anns[0].status, 200) << anns[0].text;
    ASSERT_EQ(anns[1].status, 200) << anns[1].text;
    // The sums leave open which of the two was stored: together they must give one acceptance and
    // one duplicate. Two acceptances would mean that they had run side by side.
    EXPECT_EQ(anns[0].body["accepted"].get<int>() + anns[1].body["accepted"].get<int>(), 1);
    EXPECT_EQ(anns[0].body["duplicates"].get<int>() + anns[1].body["duplicates"].get<int>(), 1);
}

// Tries the same bad names on each route that stores a name, so that no route is left with a
// looser rule than the others. The workspace made first is Ann's own and has an ordinary name.
TEST(WorkspaceServer, NamesShownToOtherPeopleHoldNoControlCharacters) {
    WorkspaceServer server;
    const Account ann = server.account("ann@example.com");
    const json workspace = server.workspace(ann);
    // The expected code is part of the route, as it differs between them although the message does
    // not. send makes new ids for each call where the route takes one, so a refused name is never
    // answered as a retry.
    struct Route {
        std::string name;
        std::function<Answer(const std::string&)> send;
        std::string code;
    };
    const std::vector<Route> routes = {
        {"a display name",
         [&](const std::string& name) {
             return server.call(ann, "PATCH", "/api/v1/account/profile", json{{"display_name", name}});
         },
         "invalid_display_name"},
        {"a workspace's name",
         [&](const std::string& name) {
             return server.call(ann, "POST", "/api/v1/workspaces",
                                json{{"name", name}, {"board_mode", "personal"}, {"client_creation_id", lowerUUID()}});
         },
         "INVALID_NAME"},
        {"a shared project's workspace name",
         [&](const std::string& name) {
             return server.call(ann, "POST", "/api/v1/workspaces/share-local-project",
                                json{{"workspace_name", name}, {"project", {{"client_project_id", lowerUUID()}, {"name", "Mine"}}},
                                     {"events", json::array()}, {"board_mode", "personal"}});
         },
         "INVALID_NAME"},
        {"a shared project's name",
         [&](const std::string& name) {
             return server.call(ann, "POST", "/api/v1/workspaces/share-local-project",
                                json{{"workspace_name", "Shared"}, {"project", {{"client_project_id", lowerUUID()}, {"name", name}}},
                                     {"events", json::array()}, {"board_mode", "personal"}});
         },
         "INVALID_NAME"},
        {"a team's name",
         [&](const std::string& name) {
             return server.call(ann, "POST", "/api/v1/teams", json{{"name", name}, {"client_creation_id", lowerUUID()}});
         },
         "INVALID_NAME"},
        {"an imported project's name",
         [&](const std::string& name) {
             return server.call(ann, "POST", "/api/v1/workspaces/imports",
                                importRequest(UUID::random().uuidString(), importIntent(1, name)));
         },
         "IMPORT_VALIDATION_FAILED"},
    };
    // The length is given for the NUL case because the literal alone would end at the NUL and send
    // a plain "Bob". The values cover both ends of the range, 0x00 and 0x1f, as well as 0x7f,
    // which lies outside it.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"NUL", std::string("Bob\0", 4)}, {"a line break", "Bob\nAdmin"}, {"a carriage return", "Bob\r"},
        {"ESC", "Bob\x1b[31m"}, {"a tab", "Bob\tBob"}, {"DEL", "Bob\x7f"}, {"the last C0 control", "Bob\x1f"},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        for (const auto& [what, name] : refused) {
            SCOPED_TRACE(what);
            const Answer answer = route.send(name);
            // A carriage return at the very end has to be refused too. A route that trimmed the
            // name before checking it would accept "Bob\r" as "Bob".
            expectError(answer, 422, route.code);
            EXPECT_EQ(answer.body["detail"]["message"], "A name cannot contain line breaks or control characters.");
        }
        // Letters past ASCII, and spaces, are names like any other.
        EXPECT_EQ(route.send("Zoë Ångström").status, 200);
    }
    // Nothing refused was stored: the lists show only the accepted names.
    for (const auto& listed : server.call(ann, "GET", "/api/v1/workspaces").body) {
        // The set of characters is built with its length of 7, again because it begins with a NUL;
        // without the length it would be empty and the search would find nothing.
        EXPECT_EQ(listed["name"].get<std::string>().find_first_of(std::string("\0\n\r\x1b\t\x7f\x1f", 7)), std::string::npos);
    }
    // The accepted name was sent after the refused ones, so this shows that it was stored with its
    // letters whole.
    EXPECT_EQ(server.call(ann, "GET", "/api/v1/auth/me").body["user"]["display_name"], "Zoë Ångström");
}

}  // namespace workspace_server_tests
}  // namespace dovede
