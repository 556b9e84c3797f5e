/*
 * Sets up a two-account shared project on an in-process server and offers the requests that name
 * people in it. Constructing the project signs up both accounts, creates the workspace, invites
 * the second account and accepts for it, and throws at the first step that fails. Tests then
 * encode a command or an uploaded event with the free functions, send it through `append` or
 * `share`, and read the log back as envelopes or as people. Requests carry the token of the
 * account passed in, so the same call can be tried as either member.
 */
#pragma once

// A shared project of two accounts on the development server in this process, and the
// commands and uploads that name its people, for the server tests of who may name them.
// Header-only: only tests that link the server library include it.

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/json/JsonCoding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/support/identity/Uuid.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"

namespace dovede::testing::team_people {

using json = nlohmann::json;
using Answer = DevServerAnswer;

// The email, token and user id of a signed-up account. The person ids are derived from the user id
// on each call, so the spellings differ in letter case alone.
struct Account {
    std::string email;
    std::string token;
    std::string userID;
    // The user id must parse as a UUID; parsing and printing it again gives one lowercase spelling
    // whatever case it came in.
    std::string personID() const { return "person." + UUID::parse(userID)->lowercaseString(); }
    // The same id in capitals, and with only its first letter in capitals.
    std::string personIDInCapitals() const { return "person." + UUID::parse(userID)->uuidString(); }
    std::string personIDFirstLetterCapital() const {
        std::string id = personID();
        // The search starts after the prefix, at index 7, because "person." itself contains an "e"
        // that would otherwise be the letter changed.
        const auto letter = id.find_first_of("abcdef", std::string_view("person.").size());
        id[letter] = static_cast<char>(id[letter] - 'a' + 'A');
        return id;
    }
};

// An uploaded event as a local history sends it.
inline json uploadedEvent(const WorkspaceEvent& event) {
    // The event and command ids stand beside the payload as well as inside it, both taken from the
    // same event, so the two agree.
    const json payload = ::dovede::json::Codec<WorkspaceEvent>::encode(event);
    return json{{"event_id", event.id().rawValue}, {"command_id", event.commandID().rawValue}, {"payload", payload}};
}

// Fresh event and command ids on each call make two uploads for the same person two separate
// events, while their time is the same fixed instant.
inline json personUpserted(const std::string& id, const std::string& name, const std::optional<std::string>& email = {}) {
    return uploadedEvent(WorkspaceEvent{WorkspaceEvent::PersonUpserted{
        WorkspaceEventID("event." + UUID::random().lowercaseString()),
        WorkspaceCommandID(UUID::random().lowercaseString()), Instant::fromUnixSeconds(std::int64_t{1'750'000'000}),
        Person{PersonID(id), name, "Teammate", email}}});
}

// Names the person through a loaded workspace instead of an upsert. Sam comes first, so the person
// under test is not the only one in the list.
inline json workspaceLoaded(const std::string& id, const std::string& name) {
    return uploadedEvent(WorkspaceEvent{WorkspaceEvent::WorkspaceLoaded{
        WorkspaceEventID("event." + UUID::random().lowercaseString()),
        WorkspaceCommandID(UUID::random().lowercaseString()), Instant::fromUnixSeconds(std::int64_t{1'750'000'000}),
        {Person{PersonID("person.sam"), "Sam", "Teammate", std::nullopt}, Person{PersonID(id), name, "Teammate", std::nullopt}},
        {},
        {}}});
}

// Repeats whole pieces, so a character of several bytes is never split: "ab" three times gives
// "ababab", and zero times gives an empty text.
inline std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t index = 0; index < times; ++index) out += piece;
    return out;
}

// Without a person id the command goes out with none, which differs from sending an empty one.
inline json upsert(const std::optional<std::string>& personID, const std::string& name, const std::string& role = "",
           const std::optional<std::string>& email = std::nullopt) {
    return ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::UpsertPerson{
        WorkspaceCommandID(UUID::random().lowercaseString()),
        personID ? std::optional(PersonID(*personID)) : std::nullopt, name, role, email});
}

inline json rename(const std::string& personID, const std::string& name) {
    return ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::RenamePerson{
        WorkspaceCommandID(UUID::random().lowercaseString()), PersonID(personID), name});
}

// Ann's shared project, which Bob joined.
struct TeamProject : InProcessDevServer {
    // The accounts sign up in the member initialisers, after the base server is constructed and
    // before the constructor body uses their tokens.
    Account ann = account("ann@example.com");
    Account bob = account("bob@example.com");
    json workspace;

    // The mode goes to the server as given. The order is fixed: the invitation needs the created
    // workspace's id, and the acceptance needs the invitation's.
    explicit TeamProject(const std::string& mode = "collective") {
        const Answer created = call(ann, "POST", "/api/v1/workspaces",
                                    json{{"name", "Launch"}, {"board_mode", mode},
                                         {"client_creation_id", UUID::random().lowercaseString()}});
        if (created.status != 200) throw std::runtime_error("create failed: " + created.text);
        // Kept as the creation answer and not refreshed, so it serves for ids and board mode, not
        // for later changes such as Bob's joining.
        workspace = created.body;
        const Answer invited = call(ann, "POST", "/api/v1/workspaces/" + workspaceID() + "/invites",
                                    json{{"email", bob.email}});
        if (invited.status != 200) throw std::runtime_error("invite failed: " + invited.text);
        const Answer accepted =
            call(bob, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
    }

    // Throws on a refused signup, before the token and user id are read from an answer that may
    // lack them.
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
    // Chosen from the board mode the server answered, not from the constructor's argument:
    // "collective" gives v3, any other mode v2.
    std::string contract() const {
        return workspace["projects"][0]["board_mode"] == "collective" ? "dovede.lifecycle.v3" : "dovede.lifecycle.v2";
    }
    json envelopes(const Account& who) { return call(who, "GET", eventsPath() + "?after_sequence=0").body; }
    // Takes the sequence of the last envelope, relying on the log being in ascending order; an
    // empty log gives 0, the same start that `envelopes` asks from.
    std::int64_t latest(const Account& who) {
        const json all = envelopes(who);
        return all.empty() ? 0 : all.back()["server_sequence"].get<std::int64_t>();
    }
    // Reads the log first, as the same account, so the command is sent on the newest sequence that
    // account can see. The answer is returned unchecked, since a refusal may be what the test
    // expects.
    Answer append(const Account& who, const json& command) {
        return call(who, "POST", eventsPath(),
                    json{{"base_sequence", latest(who)}, {"command", command}, {"producer_contract", contract()}});
    }
    // The project's people as the log names them, the last write of each id winning.
    std::map<std::string, json> people(const Account& who) {
        // Follows upserts alone: a person named just in a loaded workspace does not appear here.
        // Assigning by id lets a later envelope overwrite an earlier one, and ids that differ in
        // case stay separate entries.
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
        // The id comes from the first event of the answer, which must be the item's creation.
        return created.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    }
    // A local project of `who`'s shared with the events as its history.
    Answer share(const Account& who, const json& events) {
        // The client project id is new on each call, so sharing the same events twice asks for two
        // projects. The status is left for the caller to check.
        return call(who, "POST", "/api/v1/workspaces/share-local-project",
                    json{{"workspace_name", "Copy"},
                         {"board_mode", "personal"},
                         {"project", {{"client_project_id", UUID::random().lowercaseString()}, {"name", "Copy"}}},
                         {"events", events}});
    }
    // The envelopes of the first project of a workspace answered by `share`.
    json sharedEnvelopes(const Account& who, const Answer& shared) {
        // Needs a successful answer, as both ids in the path are read from its body.
        return call(who, "GET",
                    "/api/v1/workspaces/" + shared.body["id"].get<std::string>() + "/projects/" +
                        shared.body["projects"][0]["id"].get<std::string>() + "/events?after_sequence=0")
            .body;
    }
    Answer setDisplayName(const Account& who, const std::string& displayName) {
        return call(who, "PATCH", "/api/v1/account/profile", json{{"display_name", displayName}});
    }
    // The account joins Ann's project.
    void join(const Account& who) {
        // Takes an account that has already signed up, through the same invitation and acceptance
        // as Bob's.
        const Answer invited = call(ann, "POST", "/api/v1/workspaces/" + workspaceID() + "/invites",
                                    json{{"email", who.email}});
        if (invited.status != 200) throw std::runtime_error("invite failed: " + invited.text);
        const Answer accepted =
            call(who, "POST", "/api/v1/workspaces/invites/" + invited.body["id"].get<std::string>() + "/accept");
        if (accepted.status != 200) throw std::runtime_error("accept failed: " + accepted.text);
    }
    // Takes the owner as plain text, so a test can pass any spelling of a person id, such as the
    // one in capitals.
    Answer handBlocker(const Account& from, const std::string& itemID, const std::string& ownerID) {
        return append(from, ::dovede::json::Codec<WorkspaceCommand>::encode(WorkspaceCommand::UpdateBlocker{
                                WorkspaceCommandID(UUID::random().lowercaseString()), WorkItemID(itemID),
                                BlockerKind::decision, "Approve the proof", PersonID(ownerID)}));
    }
};

inline void expectRefused(const Answer& answer, long status, const std::string& code) {
    EXPECT_EQ(answer.status, status) << answer.text;
    // Stops this function before the fields below are read from a body without them; the calling
    // test itself carries on.
    ASSERT_TRUE(answer.body.is_object() && answer.body["detail"].is_object()) << answer.text;
    EXPECT_EQ(answer.body["detail"]["code"], code) << answer.text;
    // The message has to be present and not empty, but its wording is not compared.
    EXPECT_FALSE(answer.body["detail"]["message"].get<std::string>().empty());
}

}  // namespace dovede::testing::team_people
