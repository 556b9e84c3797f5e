/*
 * Tests the workspace API client without a network: a recording transport keeps each request and
 * gives back scripted answers. A call returns a task, which `runToEnd` drives through a manual
 * main queue while an inline executor does the background work. Most tests script an answer, make
 * one call, and then compare either the recorded request or the decoded result with a table row.
 * Answers are scripted before the call that uses them, and several of them are used in order. The
 * last tests cover which thread does the work and how the interface's overloads reach an
 * implementation.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/services/http/HTTPURL.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/services/workspaceapi/SharedWorkspaceReplyClassification.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "support/RecordingHTTPTransport.hpp"
#include "support/SharedWorkspaceWireCases.hpp"
#include "support/TaskRunning.hpp"

namespace dovede {
namespace shared_workspace_api_client_tests {

namespace Cases = testing::SharedWorkspaceWireCases;
using Json = nlohmann::json;
using testing::RecordingHTTPTransport;
using testing::runToEnd;
using Error = SharedWorkspaceAPIError;
using Kind = WorkspaceImportAPIError::Kind;

// The client over a recording transport; the base URL carries a path of its own, which
// every request must drop.
struct Fixture {
    // Shared with the client, so a test can script answers and read requests while the client is
    // using the same transport.
    std::shared_ptr<RecordingHTTPTransport> transport = std::make_shared<RecordingHTTPTransport>();
    ManualMainQueue queue;
    InlineBackgroundExecutor executor;
    // Declared last because it is built from the three members above; it is also destroyed first,
    // before the queue and the executor it was given. The 64 is the largest attachment download in
    // bytes, small enough for a test to exceed.
    SharedWorkspaceAPIClient client{"https://api.example.com:8443/prefix/", transport, executor, queue, 64};

    // The expectation does not stop the test, so an empty request is returned when nothing was
    // sent. The comparisons that follow then fail normally instead of reading the front of an
    // empty list.
    HTTPRequest onlyRequest() const {
        auto requests = transport->requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? HTTPRequest{} : requests.front();
    }
    // The request's path and query on the base URL's origin.
    std::string target(const HTTPRequest& request) const {
        const std::string origin = "https://api.example.com:8443";
        EXPECT_TRUE(request.url.starts_with(origin)) << request.url;
        // The cut is limited to the URL's length because `substr` throws when its start lies
        // beyond the end.
        return request.url.substr(std::min(origin.size(), request.url.size()));
    }
    // A request without a body becomes JSON null, which differs from any expected object and so
    // fails the comparison without a parse error.
    Json body(const HTTPRequest& request) const { return Json::parse(request.body.value_or("null")); }
};

// Reduces a task of any value and error type to a task of bool, so that calls with different
// results fit in one table. The task is taken by value, which keeps it alive in this coroutine
// while it is awaited.
template <typename T, typename E>
Task<bool> succeeded(Task<std::expected<T, E>> task) {
    auto result = co_await std::move(task);
    co_return result.has_value();
}

// Counts a name without regard to case. A lookup by name returns one value and would not reveal
// that a header was sent twice.
std::size_t headerCount(const HTTPRequest& request, std::string_view name) {
    return static_cast<std::size_t>(std::ranges::count_if(request.headers, [&](const auto& header) {
        return std::ranges::equal(header.first, name, [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    }));
}

// Gives the keys in a fixed order, so a body can be compared with a table row whatever order it
// was written in.
std::vector<std::string> sortedKeys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    std::ranges::sort(keys);
    return keys;
}

// Goes through the endpoint table and checks method, target, headers and body keys of each
// operation. Values inside the bodies are left to the next test.
TEST(SharedWorkspaceAPIClientEndpoints, EachOperationSendsItsRequestAndReadsItsAnswer) {
    for (const auto& c : Cases::endpointCases()) {
        SCOPED_TRACE(c.operation);
        Fixture f;
        f.transport->answer(200, c.reply);
        auto succeeded = runToEnd(c.call(f.client, "token-1"), f.queue);
        // There are two levels to check: the optional tells whether the task finished, and the
        // bool inside it whether the call succeeded.
        ASSERT_TRUE(succeeded.has_value());
        EXPECT_TRUE(*succeeded);
        const HTTPRequest request = f.onlyRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(f.target(request), c.target);
        EXPECT_EQ(request.timeoutSeconds, 60);
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
        // Exactly one contract header is required, since a second one would leave the server to
        // choose between them.
        EXPECT_EQ(headerCount(request, "X-Dovede-Event-Contract"), 1u);
        EXPECT_EQ(request.header("X-Dovede-Event-Contract"), "5");
        if (c.bodyKeys) {
            EXPECT_EQ(request.header("Content-Type"), "application/json");
            ASSERT_TRUE(request.body.has_value());
            EXPECT_EQ(sortedKeys(f.body(request)), *c.bodyKeys);
        } else {
            // A request without a body must not announce a content type either.
            EXPECT_EQ(headerCount(request, "Content-Type"), 0u);
            EXPECT_FALSE(request.body.has_value());
        }
    }
}

// Compares whole bodies as JSON values, so a missing key, an extra key and a null all count as
// differences.
TEST(SharedWorkspaceAPIClientEndpoints, BodiesCarryTheirValuesInTheWireForm) {
    struct Case {
        std::string name;
        std::function<Task<bool>(SharedWorkspaceAPIClient&)> call;
        // What the server answers, in a form suited to the operation; some of the rows need no
        // content.
        std::string reply;
        Json expected;
    };
    const std::string W = Cases::workspaceText;
    const std::string X = Cases::otherText;
    // Adapts each call to the table's common task type.
    auto ok = [](auto task) { return succeeded(std::move(task)); };
    // Leaving a key out and writing null are different messages. A personal creation has no owner
    // key, while a move to personal ownership must write `owner_team_id` as null so that the
    // server can see that the change is meant.
    const std::vector<Case> cases = {
        {"a personal creation leaves the owner out and writes UUIDs in upper case",
         [&](SharedWorkspaceAPIClient& c) {
             return ok(c.createWorkspace({"Ops", ProjectBoardMode::personal, Cases::other(), std::nullopt}, "t"));
         },
         Cases::workspaceJSON(), {{"name", "Ops"}, {"board_mode", "personal"}, {"client_creation_id", X}}},
        {"a move to personal ownership writes the owner as null",
         [&](SharedWorkspaceAPIClient& c) { return ok(c.moveWorkspaceOwner(Cases::workspace(), std::nullopt, true, "t")); },
         R"({"workspace_id":")" + W + R"(","attachments_deleted":0})",
         {{"owner_team_id", nullptr}, {"confirm_attachment_deletion", true}}},
        {"a transfer that keeps the owner",
         [&](SharedWorkspaceAPIClient& c) { return ok(c.transferOwnership(Cases::workspace(), Cases::other(), false, "t")); },
         "", {{"new_owner_user_id", X}, {"leave", false}}},
        {"an invitation keeps blanks and capitals",
         [&](SharedWorkspaceAPIClient& c) { return ok(c.createInvite(Cases::workspace(), " Bo@Example.COM ", "t")); },
         "", {{"email", " Bo@Example.COM "}}},
        {"a collective append names contract 3 and the base sequence as passed",
         [&](SharedWorkspaceAPIClient& c) {
             // The board mode is not written as such: collective shows only as contract v3. A base
             // sequence of 0 is a real position and must appear in the body, not be dropped as if
             // it were unset.
             WorkspaceCommand command = WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("c.1")};
             return ok(c.appendCommand(Cases::workspace(), Cases::project(), 0, command, ProjectBoardMode::collective, "t"));
         },
         R"({"events":[],"latest_sequence":0})",
         {{"base_sequence", 0},
          {"command", {{"clearCompletedWorkItems", {{"commandID", "c.1"}}}}},
          {"producer_contract", "dovede.lifecycle.v3"}}},
        {"an append without a board mode is personal",
         [&](SharedWorkspaceAPIClient& c) {
             // The overload without a mode must give the same body as a personal append, hence
             // contract v2.
             WorkspaceCommand command = WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("c.1")};
             return ok(c.appendCommand(Cases::workspace(), Cases::project(), 5, command, "t"));
         },
         R"({"events":[],"latest_sequence":5})",
         {{"base_sequence", 5},
          {"command", {{"clearCompletedWorkItems", {{"commandID", "c.1"}}}}},
          {"producer_contract", "dovede.lifecycle.v2"}}},
        {"a share without events writes an empty list and no producer contract",
         [&](SharedWorkspaceAPIClient& c) {
             // The two unset project fields disappear from the nested object, but the empty event
             // list stays as `[]`. The board mode is written even though it is the personal one.
             ShareLocalProjectRequest request{"Launch", {ProjectID("p.1"), "Launch", std::nullopt, std::nullopt}, {},
                                              std::nullopt, ProjectBoardMode::personal};
             return ok(c.shareLocalProject(request, "t"));
         },
         Cases::workspaceJSON(),
         {{"workspace_name", "Launch"},
          {"project", {{"client_project_id", "p.1"}, {"name", "Launch"}}},
          {"events", Json::array()},
          {"board_mode", "personal"}}},
        {"a stop writes its identifiers in lower case",
         [&](SharedWorkspaceAPIClient& c) {
             // The first identifier becomes `command_id` and the last one `attempt_id`, both in
             // lower case, unlike the upper-case identifiers in the workspace bodies above. The
             // caller supplies no protocol version, outcome or release flag; the client adds those
             // itself.
             return ok(c.sendAgentStop({Cases::workspace(), "task.1", "r7", Cases::other()}, Cases::workspace(),
                                       Cases::project(), "t"));
         },
         "",
         {{"protocol_version", "dovede.agent_task.v1"},
          {"command_id", "aaaaaaaa-0000-4000-8000-00000000000a"},
          {"task_id", "task.1"},
          {"expected_revision", "r7"},
          {"attempt_id", "cccccccc-0000-4000-8000-00000000000c"},
          {"operation", {{"type", "attempt.finish"}, {"outcome", "cancelled"}, {"release", true}}}}},
        {"a reopen with a reason",
         [&](SharedWorkspaceAPIClient& c) {
             // Uses the same envelope as the stop, but has no attempt, and its reason is placed
             // inside the operation.
             return ok(c.sendAgentReopen({Cases::workspace(), "task.1", "r7", std::string("Missed a file")},
                                         Cases::workspace(), Cases::project(), "t"));
         },
         "",
         {{"protocol_version", "dovede.agent_task.v1"},
          {"command_id", "aaaaaaaa-0000-4000-8000-00000000000a"},
          {"task_id", "task.1"},
          {"expected_revision", "r7"},
          {"operation", {{"type", "task.set_status"}, {"status", "in_progress"}, {"reason", "Missed a file"}}}}},
        {"an upload creation without client identifiers leaves them out",
         [&](SharedWorkspaceAPIClient& c) {
             // The unset last field leaves no key behind, while the attachment identifier, which
             // is set, is written.
             AttachmentUploadCreateRequest request{WorkItemID("work.1"), "a b.pdf", "application/pdf", 3,
                                                   AttachmentID("att.1"), std::nullopt};
             return ok(c.createAttachmentUpload(Cases::workspace(), Cases::project(), request, "t"));
         },
         "",
         {{"work_item_id", "work.1"}, {"filename", "a b.pdf"}, {"content_type", "application/pdf"}, {"byte_size", 3},
          {"attachment_id", "att.1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.transport->answer(200, c.reply);
        // The outcome is not examined, because this test is about what was sent before the answer
        // was read.
        runToEnd(c.call(f.client), f.queue);
        EXPECT_EQ(f.body(f.onlyRequest()), c.expected);
    }
}

// The path in the configured address is dropped, so `/prefix/` and `/elsewhere` appear in neither
// URL, while the port is kept. Changing the address on the same client must affect the very next
// call.
TEST(SharedWorkspaceAPIClientRequests, TheBaseURLDecidesOnlyTheOriginAndIsReadPerCall) {
    Fixture f;
    runToEnd(f.client.listWorkspaces(""), f.queue);
    f.client.setBaseURL("http://127.0.0.1:9000/elsewhere");
    runToEnd(f.client.listWorkspaces(""), f.queue);
    const auto requests = f.transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "https://api.example.com:8443/api/v1/workspaces");
    EXPECT_EQ(requests[1].url, "http://127.0.0.1:9000/api/v1/workspaces");
    // An empty token still sends the scheme and its blank.
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer ");
}

TEST(SharedWorkspaceAPIClientRequests, AnAddressThatCannotCarryTheTokenSendsNothing) {
    struct Case {
        std::string base;
        Error error;
    };
    // A well-formed http address on another machine is reported with the sentence that explains
    // the refusal, since the user can act on it. Text that does not parse, an empty address and an
    // unsuitable scheme share one error.
    const std::vector<Case> cases = {
        {"http://api.example.com", Error::transport(std::string(insecureServerAddressSentence))},
        {"not a url", Error::invalidBaseURL()},
        {"", Error::invalidBaseURL()},
        {"file:///etc", Error::invalidBaseURL()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        Fixture f;
        f.client.setBaseURL(c.base);
        auto result = runToEnd(f.client.deleteWorkspace(Cases::workspace(), "secret"), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(c.error));
        // The result alone would not show that the token stayed here; the empty record does.
        EXPECT_TRUE(f.transport->requests().empty());
    }
}

// One listing takes a board mode and the other does not. The complete requests are compared, so
// the mode may not leave a trace in the URL, the headers or the body.
TEST(SharedWorkspaceAPIClientRequests, BothEventListingsSendTheSameRequest) {
    Fixture f;
    f.transport->answer(200, "[]");
    f.transport->answer(200, "[]");
    runToEnd(f.client.listEvents(Cases::workspace(), Cases::project(), 3, "t"), f.queue);
    runToEnd(f.client.listEvents(Cases::workspace(), Cases::project(), 3, ProjectBoardMode::collective, "t"), f.queue);
    const auto requests = f.transport->requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], requests[1]);
}

// Identifiers come from outside and are placed in the path, so each must remain a single segment
// whatever characters it holds.
TEST(SharedWorkspaceAPIClientRequests, IdentifierSegmentsCannotReachAnotherEndpoint) {
    struct Case {
        std::string id;
        std::string segment;
    };
    // A slash, a question mark or a hash would end the segment and is escaped. One or two dots
    // alone would be resolved as path steps and are escaped as well, while three dots are an
    // ordinary name. A percent sign is escaped itself, so `%2F` becomes `%252F` and decodes back
    // to the same text. Letters beyond ASCII are escaped byte by byte: the two bytes C3 A9 give
    // `%C3%A9`.
    const std::vector<Case> cases = {
        {"a/b c", "a%2Fb%20c"},      {"note_v1.2~x", "note_v1.2~x"}, {".", "%2E"},
        {"..", "%2E%2E"},            {"...", "..."},                 {"a?b#c", "a%3Fb%23c"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"}, {"%2F", "%252F"},
    };
    // Paths carry the workspace and project identifiers in lower case.
    const std::string prefix = "/api/v1/workspaces/aaaaaaaa-0000-4000-8000-00000000000a/projects/"
                               "bbbbbbbb-0000-4000-8000-00000000000b/attachments/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Fixture f;
        runToEnd(f.client.deleteAttachment(Cases::workspace(), Cases::project(), AttachmentID(c.id), "t"), f.queue);
        EXPECT_EQ(f.target(f.onlyRequest()), prefix + c.segment);
    }
    // An empty identifier would name the collection: nothing is sent.
    Fixture f;
    auto result = runToEnd(f.client.downloadAttachment(Cases::workspace(), Cases::project(), AttachmentID(""), "t"), f.queue);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::unexpected(Error::invalidBaseURL()));
    // The agent operations have their own error type, in which the same failure comes wrapped.
    auto revision = runToEnd(f.client.readAgentTaskRevision(Cases::workspace(), Cases::project(), "", "t"), f.queue);
    ASSERT_TRUE(revision);
    EXPECT_EQ(*revision, std::unexpected(AgentOperationError{Error::invalidBaseURL()}));
    // Covers both calls above, since they share this fixture.
    EXPECT_TRUE(f.transport->requests().empty());
}

// One listing stands in for the JSON operations here; the table supplies status, body and the
// error expected from them.
TEST(SharedWorkspaceAPIClientErrors, EveryJSONFamilyRowGivesItsError) {
    for (const auto& c : Cases::serverErrorCases()) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.transport->answer(c.status, c.body);
        auto result = runToEnd(f.client.listWorkspaces("t"), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(c.error));
    }
}

TEST(SharedWorkspaceAPIClientErrors, EachCaseShowsItsSentence) {
    struct Case {
        Error error;
        std::string sentence;
    };
    // Sentences that mention a number take it from the error, as with sequence 42 and contract 3.
    // Text that comes from the server is enclosed in U+2068 and U+2069, the Unicode isolate marks,
    // so that its writing direction cannot disturb the text around it.
    const std::vector<Case> cases = {
        {Error::staleSequence(42), "This shared project has newer changes. Latest sequence: 42."},
        {Error::clientUpdateRequired(3), "This project requires a newer Dovede app (event contract 3)."},
        {Error::baselineRestartRequired(), "Task access changed. Refreshing the project from the server is required."},
        {Error::workspaceDeleted(), "This shared project has been deleted."},
        {Error::invalidBaseURL(), "The workspace API URL is not valid."},
        {Error::invalidURL(), "The workspace server returned an invalid attachment URL."},
        {Error::invalidResponse(), "The workspace server returned an unexpected response."},
        {Error::teamGrantHolds(),
         "You have access to this project through the team that owns it. Leave the team to give it up."},
        {Error::lastTeamOwner(), "Promote another owner first \u2014 a team without an owner cannot be managed."},
        {Error::refusedByRule(RuleRefusalCode::ownerRequired, "Only the owner."), "\u2068Only the owner.\u2069"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(c.error.errorDescription(), c.sentence);
    }
}

TEST(SharedWorkspaceAPIClientErrors, SuccessfulAnswersMustReadAsTheReplyUnlessNothingIsExpected) {
    struct Case {
        std::string name;
        long status;
        std::string body;
        bool recordExpected;  // through `restoreWorkspace`, else `deleteWorkspace`
        bool succeeds;
    };
    // Any status from the 200 range counts as success, as 299 shows, but an operation that returns
    // a record also needs a readable one, so 204 fails there. An operation that returns nothing
    // accepts 204 and ignores any text that comes with a 200.
    const std::vector<Case> cases = {
        {"204 to a record", 204, "", true, false},
        {"a record missing a field", 200, R"({"id":"AAAAAAAA-0000-4000-8000-00000000000A"})", true, false},
        {"a day-first date", 200, [] {
             // Starts from a valid record and changes one field, so the date format is the only
             // possible cause of the failure.
             auto workspace = Json::parse(Cases::workspaceJSON());
             workspace["created_at"] = "01/03/2025";
             return workspace.dump();
         }(), true, false},
        {"fractional and zone-less dates", 200, [] {
             // Dates with fractions of a second and dates without a zone must both be accepted,
             // and one record tries the two forms together.
             auto workspace = Json::parse(Cases::workspaceJSON());
             workspace["created_at"] = "2026-03-01T09:30:00.123Z";
             workspace["updated_at"] = "2026-03-01T09:30:00";
             return workspace.dump();
         }(), true, true},
        {"299 with a record", 299, Cases::workspaceJSON(), true, true},
        {"204 to no content", 204, "", false, true},
        {"200 with text to no content", 200, "done", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.transport->answer(c.status, c.body);
        bool succeeded = false;
        if (c.recordExpected) {
            auto result = runToEnd(f.client.restoreWorkspace(Cases::workspace(), "t"), f.queue);
            ASSERT_TRUE(result);
            succeeded = result->has_value();
            // An unreadable record is reported as a transport failure, although the status was
            // 200.
            if (!succeeded) { EXPECT_TRUE(result->error().is<Error::Transport>()); }
        } else {
            auto result = runToEnd(f.client.deleteWorkspace(Cases::workspace(), "t"), f.queue);
            ASSERT_TRUE(result);
            succeeded = result->has_value();
        }
        EXPECT_EQ(succeeded, c.succeeds);
    }
}

// Uses one fixture for several calls, scripting each answer just before the call that takes it.
TEST(SharedWorkspaceAPIClientErrors, ListingsAndWrappedRepliesKeepTheirShapes) {
    Fixture f;
    // A listing must be a JSON array. An object is an error and is not read as an empty list.
    f.transport->answer(200, "{}");
    auto object = runToEnd(f.client.listNotifications("t"), f.queue);
    ASSERT_TRUE(object);
    EXPECT_TRUE(!object->has_value() && object->error().is<Error::Transport>());

    f.transport->answer(200, "[" + Cases::envelopeJSON(4) + "," + Cases::envelopeJSON(2) + "]");
    auto events = runToEnd(f.client.listEvents(Cases::workspace(), Cases::project(), 0, "t"), f.queue);
    ASSERT_TRUE(events && events->has_value());
    ASSERT_EQ((*events)->size(), 2u);
    // In the server's order, neither sorted nor filtered.
    EXPECT_EQ((**events)[0].serverSequence, 4);
    EXPECT_EQ((**events)[1].serverSequence, 2);

    // The events are there but `latest_sequence` is not. Without it the caller would not know
    // where the project now stands, so the reply is refused as a whole.
    f.transport->answer(200, R"({"events":[]})");
    auto append = runToEnd(f.client.appendCommand(Cases::workspace(), Cases::project(), 1,
                                                  WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("c")}, "t"),
                           f.queue);
    ASSERT_TRUE(append);
    EXPECT_TRUE(!append->has_value() && append->error().is<Error::Transport>());

    // Lacks `attachments_deleted`. The count may be zero, as in the body test above, but it may
    // not be absent.
    f.transport->answer(200, R"({"workspace_id":")" + std::string(Cases::workspaceText) + R"("})");
    auto move = runToEnd(f.client.moveWorkspaceOwner(Cases::workspace(), Cases::other(), false, "t"), f.queue);
    ASSERT_TRUE(move);
    EXPECT_TRUE(!move->has_value() && move->error().is<Error::Transport>());
}

TEST(SharedWorkspaceAPIClientReplies, TheMomentumReplyReadsOptionalPartsAndFailsOnRequiredOnes) {
    struct Case {
        std::string name;
        // Edits a valid reply in place, so each row differs from the good one only in what its
        // name says.
        std::function<void(Json&)> change;
        bool reads;
    };
    // Optional parts may be null or absent, but a part that is present must be complete: a null
    // team summary reads, while one without its reason codes fails the reply. An empty `privacy`
    // object is enough, a missing one is not. Unknown keys are ignored at the top level and inside
    // nested objects, which leaves the server free to add fields.
    const std::vector<Case> cases = {
        {"as sent", [](Json&) {}, true},
        {"team summary null", [](Json& j) { j["team_summary"] = nullptr; }, true},
        {"team summary with its codes",
         [](Json& j) { j["team_summary"] = {{"project_id", "p"}, {"top_reason_codes", {"aging_blocker"}}}; }, true},
        {"team summary without its codes", [](Json& j) { j["team_summary"] = {{"project_id", "p"}}; }, false},
        {"privacy empty", [](Json& j) { j["privacy"] = Json::object(); }, true},
        {"privacy missing", [](Json& j) { j.erase("privacy"); }, false},
        {"privacy status without reasons", [](Json& j) { j["privacy"]["self_or_task_view"].erase("reasons"); }, false},
        {"a task list missing", [](Json& j) { j.erase("tasks_youre_blocking"); }, false},
        {"a score as text", [](Json& j) { j["tasks_blocking_you"][0]["impact_score"] = "3"; }, false},
        {"owner null", [](Json& j) { j["tasks_blocking_you"][0]["owner_person_id"] = nullptr; }, true},
        {"as_of not a date", [](Json& j) { j["as_of"] = "yesterday"; }, false},
        {"unknown keys at every level",
         [](Json& j) {
             j["x"] = 1;
             j["tasks_blocking_you"][0]["x"] = 1;
             j["privacy"]["self_or_task_view"]["x"] = 1;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto reply = Json::parse(Cases::momentumJSON());
        c.change(reply);
        f.transport->answer(200, reply.dump());
        auto result = runToEnd(f.client.worldModelMomentum(Cases::workspace(), Cases::project(), std::nullopt, "t"), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->has_value(), c.reads);
        // Values are examined only for the unchanged reply; the other rows ask just whether the
        // reply reads.
        if (c.name == "as sent") {
            // Dereferences twice, once for the finished task and once for the successful result. A
            // failure to read was reported above by a non-fatal expectation, so this line relies
            // on the unchanged reply being valid.
            const auto& momentum = **result;
            EXPECT_EQ(momentum.tasksBlockingYou.at(0).impactScore, 3.0);
            EXPECT_TRUE(momentum.tasksBlockingYou.at(0).reasonCodes.empty());
            EXPECT_TRUE(momentum.teamMembers.at(0).visibleReasonCodes.empty());
            EXPECT_FALSE(momentum.teamSummary.has_value());
            EXPECT_EQ(momentum.privacy.at("self_or_task_view").requestedCount, 3);
        }
    }
}

TEST(SharedWorkspaceAPIClientReplies, TheEnablementReadTakesAnyReasonButNeedsBothFlags) {
    struct Case {
        std::string body;
        // No value means that the body must be refused.
        std::optional<AgentEnablement> enablement;
    };
    // A missing reason and a null one mean the same, and an unknown reason is kept as text so that
    // a newer server does not break the read. Types are still strict: the text `"false"` is no
    // flag, and the number 3 is no reason even though the field is optional.
    const std::vector<Case> cases = {
        {R"({"enabled":true,"eligible":false})", AgentEnablement{true, false, std::nullopt}},
        {R"({"enabled":false,"eligible":false,"reason":null})", AgentEnablement{false, false, std::nullopt}},
        {R"({"enabled":false,"eligible":false,"reason":"new_reason","x":1})", AgentEnablement{false, false, "new_reason"}},
        {R"({"enabled":false})", std::nullopt},
        {R"({"enabled":"false","eligible":false})", std::nullopt},
        {R"({"enabled":false,"eligible":true,"reason":3})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Fixture f;
        f.transport->answer(200, c.body);
        auto result = runToEnd(f.client.agentEnablement(Cases::workspace(), Cases::project(), "t"), f.queue);
        ASSERT_TRUE(result);
        if (c.enablement) {
            EXPECT_EQ(*result, *c.enablement);
        } else {
            EXPECT_TRUE(!result->has_value() && result->error().is<Error::Transport>());
        }
    }
}

// This listing is expected inside an object under `invitations`, so the bare array that suits
// other listings is an error here.
TEST(SharedWorkspaceAPIClientReplies, WrappedListingsNeedTheirWrapper) {
    Fixture f;
    f.transport->answer(200, "[]");
    auto bare = runToEnd(f.client.listPendingCompanyInvitations("t"), f.queue);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(!bare->has_value() && bare->error().is<Error::Transport>());
    // An empty list inside the wrapper is a success with no entries, which callers must be able to
    // tell from a failed read.
    f.transport->answer(200, R"({"invitations":[]})");
    auto empty = runToEnd(f.client.listPendingCompanyInvitations("t"), f.queue);
    ASSERT_TRUE(empty && empty->has_value());
    EXPECT_TRUE((*empty)->empty());
    f.transport->answer(200, "{}");
    runToEnd(f.client.acceptCompanyInvitation(Cases::workspace(), Cases::other(), "t"), f.queue);
    // The last recorded request is the acceptance; its body holds the request identifier and
    // nothing else.
    EXPECT_EQ(f.body(f.transport->requests().back()), Json({{"request_id", Cases::otherText}}));
}

TEST(SharedWorkspaceAPIClientReplies, TheAgentReadsReturnWhatTheServerSentAndFailWholeOtherwise) {
    // Derives a second connection from the standard one with another identifier, a paused status
    // and no client kind, and it must still read. The undated copy also lacks `created_at`, which
    // is required.
    Json second = Json::parse(Cases::agentConnectionJSON());
    second["connection_id"] = Cases::workspaceText;
    second["status"] = "paused";
    second.erase("client_kind");
    Json undated = second;
    undated.erase("created_at");
    struct Case {
        std::string name;
        std::string body;
        // The connections' identifiers in the order read; none when the listing fails as
        // a transport failure.
        std::optional<std::vector<UUID>> ids;
    };
    // The order is the server's: the changed connection comes first in the body and first in the
    // result. One defective entry fails the complete listing, so a caller never mistakes a
    // shortened list for a full one.
    const std::vector<Case> cases = {
        {"two, in the server's order",
         Json{{"connections", Json::array({second, Json::parse(Cases::agentConnectionJSON())})}}.dump(),
         std::vector<UUID>{Cases::workspace(), Cases::other()}},
        {"none", R"({"connections":[]})", std::vector<UUID>{}},
        {"a bare array", "[" + Cases::agentConnectionJSON() + "]", std::nullopt},
        {"one without its date", Json{{"connections", Json::array({second, undated})}}.dump(), std::nullopt},
        {"connections null", R"({"connections":null})", std::nullopt},
        {"no body", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.transport->answer(200, c.body);
        auto listed = runToEnd(f.client.listAgentConnections(std::nullopt, "t"), f.queue);
        ASSERT_TRUE(listed);
        // Fatal, because the branches below read either the error or the value and depend on this
        // answer.
        ASSERT_EQ(listed->has_value(), c.ids.has_value());
        if (!c.ids) {
            EXPECT_TRUE(listed->error().is<Error::Transport>());
            continue;
        }
        std::vector<UUID> ids;
        for (const auto& connection : **listed) ids.push_back(connection.id);
        EXPECT_EQ(ids, *c.ids);
    }

    // The consent request and the setup come back unchanged, defective reconnect entries
    // aside; a callback without its expiry fails the decision.
    Fixture f;
    Json consent = Json::parse(Cases::agentConsentJSON());
    // The added entry has a client kind and nothing more. It must be dropped without failing the
    // consent, so one reconnect remains.
    consent["reconnects"].push_back({{"client_kind", "gemini"}});
    f.transport->answer(200, consent.dump());
    auto read = runToEnd(f.client.readAgentConsent(Cases::other(), "t"), f.queue);
    ASSERT_TRUE(read && read->has_value());
    EXPECT_EQ((*read)->authorizationID, Cases::other());
    EXPECT_EQ((*read)->reconnects.size(), 1u);
    f.transport->answer(200, Cases::agentConnectionSetupJSON());
    auto setup = runToEnd(f.client.agentConnectionSetup(Cases::workspace(), Cases::project(), "t"), f.queue);
    ASSERT_TRUE(setup && setup->has_value());
    EXPECT_EQ((*setup)->installURL(AgentConnectionClientKind::claude), "https://claude.ai/settings/connectors");
    // Has the address to return to but not its expiry, and the decision therefore fails as a
    // transport failure.
    f.transport->answer(200, R"({"redirect_to":"https://claude.ai/back"})");
    auto decided = runToEnd(
        f.client.decideAgentConsent(Cases::other(), AgentConsentDecision::make(false, {}, {}, ""), "t"), f.queue);
    ASSERT_TRUE(decided);
    EXPECT_TRUE(!decided->has_value() && decided->error().is<Error::Transport>());
    // A refusal writes the decision alone: the empty lists and the empty text given to `make`
    // leave no keys in the body.
    EXPECT_EQ(f.body(f.transport->requests().back()), Json({{"decision", "deny"}}));
}

TEST(SharedWorkspaceAPIClientErrors, AFailedTransferIsATransportFailureWithItsSentence) {
    Fixture f;
    // The transport's sentence must reach the caller word for word, as it is the text that
    // explains the failure.
    f.transport->fail({HTTPTransportError::Kind::timedOut, "The request timed out."});
    auto result = runToEnd(f.client.listTeams("t"), f.queue);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::unexpected(Error::transport("The request timed out.")));
}

// The agent operations return the server's status and code as they came, where the other calls
// turn them into errors of their own.
TEST(SharedWorkspaceAPIClientAgents, RefusalsCarryStatusAndCodeUntranslated) {
    for (const auto& c : Cases::agentRefusalCases()) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.transport->answer(c.status, c.body);
        auto result = runToEnd(f.client.sendAgentStop({Cases::other(), "t.1", "r", Cases::other()}, Cases::workspace(),
                                                      Cases::project(), "t"),
                               f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(AgentOperationError{c.refusal}));
    }
}

TEST(SharedWorkspaceAPIClientAgents, TheRevisionReadNeedsARevision) {
    struct Case {
        std::string body;
        // No value means that the body must give `invalidResponse`.
        std::optional<AgentTaskRevision> revision;
    };
    // The revision is required and must be text. The status is lenient: an unknown word, another
    // letter case or a number reads as no status. A running attempt is strict, because a stop
    // depends on it: if `running` is present, it must be an object with a text `id`. Where there
    // is no `running` to look at, as with an empty `execution`, a list in its place or
    // `agent_work` given as text, the answer means that no attempt is known.
    const std::vector<Case> cases = {
        {"", std::nullopt},
        {"not json", std::nullopt},
        {R"({"status":"done"})", std::nullopt},
        {R"({"revision":"r1","agent_work":{"execution":{"running":"attempt"}}})", std::nullopt},
        // A null attempt is no answer to which attempt runs: the stop must not take it as none.
        {R"({"revision":"r1","status":"done","agent_work":{"execution":{"running":null}}})", std::nullopt},
        {R"({"revision":"r1","agent_work":{"execution":{"running":{"id":7}}}})", std::nullopt},
        {R"({"revision":7})", std::nullopt},
        {R"({"revision":"r1","status":"paused"})", AgentTaskRevision{"r1", std::nullopt, std::nullopt}},
        {R"({"revision":"r1","status":3})", AgentTaskRevision{"r1", std::nullopt, std::nullopt}},
        {R"({"revision":"r1","status":"DONE"})", AgentTaskRevision{"r1", std::nullopt, std::nullopt}},
        {R"({"revision":"r1","status":"done","agent_work":{"execution":{}}})",
         AgentTaskRevision{"r1", AgentTaskStatusWord::done, std::nullopt}},
        {R"({"revision":"r1","status":"in_progress","agent_work":"none"})",
         AgentTaskRevision{"r1", AgentTaskStatusWord::inProgress, std::nullopt}},
        {R"({"revision":"r1","status":"backlog","agent_work":{"execution":[]}})",
         AgentTaskRevision{"r1", AgentTaskStatusWord::backlog, std::nullopt}},
        {R"({"revision":"r2","agent_work":{"execution":{"running":{"id":"a.1"}}}})",
         AgentTaskRevision{"r2", std::nullopt, "a.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Fixture f;
        f.transport->answer(200, c.body);
        auto result = runToEnd(f.client.readAgentTaskRevision(Cases::workspace(), Cases::project(), "t.1", "t"), f.queue);
        ASSERT_TRUE(result);
        if (c.revision) {
            EXPECT_EQ(*result, *c.revision);
        } else {
            EXPECT_EQ(*result, std::unexpected(AgentOperationError{Error::invalidResponse()}));
        }
    }
    Fixture f;
    // A connection that could not be made is kept apart from other failures, because a caller may
    // then repeat the command without the risk of doing it twice.
    f.transport->fail({HTTPTransportError::Kind::cannotConnect, "No connection."});
    auto failed = runToEnd(f.client.sendAgentReopen({Cases::other(), "t.1", "r", std::nullopt}, Cases::workspace(),
                                                    Cases::project(), "t"),
                           f.queue);
    ASSERT_TRUE(failed);
    // No connection made: the request surely never reached the server, and says so.
    EXPECT_EQ(*failed, std::unexpected(AgentOperationError{Error::unreached("No connection.")}));
    EXPECT_TRUE(failed->error().failure()->isServerUnreached());
    // A request that timed out may have been taken: not said to be unreached.
    Fixture timedOut;
    timedOut.transport->fail({HTTPTransportError::Kind::timedOut, "Timed out."});
    auto late = runToEnd(timedOut.client.sendAgentReopen({Cases::other(), "t.1", "r", std::nullopt}, Cases::workspace(),
                                                         Cases::project(), "t"),
                         timedOut.queue);
    ASSERT_TRUE(late);
    EXPECT_EQ(*late, std::unexpected(AgentOperationError{Error::transport("Timed out.")}));
}

TEST(SharedWorkspaceAPIClientImports, EveryImportRuleGivesItsError) {
    for (const auto& c : Cases::importErrorCases()) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::vector<std::pair<std::string, std::string>> headers;
        // The header is sent only for rows that have one, and its name is in lower case, so the
        // client must find it whatever the spelling.
        if (c.retryAfter) headers.emplace_back("retry-after", *c.retryAfter);
        f.transport->answer(c.status, c.body, headers);
        // The rules can differ between reading an import and creating one, so each row names the
        // operation that it goes through.
        auto result = c.operation == WorkspaceImportOperation::get
                          ? runToEnd(f.client.getWorkspaceImport(Cases::other(), "t"), f.queue)
                          : runToEnd(f.client.createWorkspaceImport({Cases::other(), "d", "{}"}, "t"), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(c.error));
    }
}

TEST(SharedWorkspaceAPIClientImports, AnswersThatAreNotAResultMayHaveBeenActedOn) {
    const std::string id = Cases::otherText;
    // A digest is valid with exactly 64 lower-case hexadecimal characters, and the rows below
    // depart from that one step at a time.
    const std::string digest(64, 'a');
    // Returns the valid result with one key changed. A discarded JSON value serves as the signal
    // to remove the key, which leaves null free to be used as a real value.
    auto with = [&](const char* key, Json value) {
        auto result = Json::parse(Cases::importResultJSON(id, digest));
        if (value.is_discarded()) {
            result.erase(key);
        } else {
            result[key] = value;
        }
        return result.dump();
    };
    struct Case {
        std::string name;
        std::string body;
        bool reads;
    };
    // The task count runs from 1 to 2000 inclusive, so 0 and 2001 fail at either edge. The digest
    // is tried at 63, 64 and 65 characters, with capitals, and with a `g`, the first letter
    // outside hexadecimal. Extra keys are accepted, but another contract version is not.
    const std::vector<Case> cases = {
        {"valid", Cases::importResultJSON(id, digest), true},
        {"one task", with("imported_task_count", 1), true},
        {"two thousand tasks", with("imported_task_count", 2000), true},
        {"extra keys", with("extra", "x"), true},
        {"no tasks", with("imported_task_count", 0), false},
        {"too many tasks", with("imported_task_count", 2001), false},
        {"negative tasks", with("imported_task_count", -3), false},
        {"upper-case digest", with("normalized_content_digest", std::string(64, 'A')), false},
        {"short digest", with("normalized_content_digest", std::string(63, 'a')), false},
        {"long digest", with("normalized_content_digest", std::string(65, 'a')), false},
        {"digest beyond f", with("normalized_content_digest", std::string(63, 'a') + "g"), false},
        {"status in other case", with("status", "Imported"), false},
        {"no status", with("status", Json(Json::value_t::discarded)), false},
        {"other contract", with("contract_version", "dovede.workspace-import-result.v2"), false},
        {"not JSON", "<html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.transport->answer(200, c.body);
        auto result = runToEnd(f.client.getWorkspaceImport(Cases::other(), "t"), f.queue);
        ASSERT_TRUE(result);
        if (c.reads) {
            ASSERT_TRUE(result->has_value());
            EXPECT_EQ((*result)->projectID, Cases::project());
        } else {
            // The server did answer, so the request reached it and may have taken effect. The
            // error says so instead of calling the import failed.
            EXPECT_EQ(*result, std::unexpected(WorkspaceImportAPIError::of(Kind::unexpectedResponseMayHaveBeenSent)));
        }
    }
}

// Separates two failures that a caller must treat differently: with an unusable address nothing
// was sent, whereas after a timeout the server may have started the import.
TEST(SharedWorkspaceAPIClientImports, CertaintyFollowsHowFarTheRequestGot) {
    Fixture f;
    f.client.setBaseURL("not a url");
    auto notSent = runToEnd(f.client.createWorkspaceImport({Cases::other(), "d", "{}"}, "t"), f.queue);
    ASSERT_TRUE(notSent);
    EXPECT_EQ(*notSent, std::unexpected(WorkspaceImportAPIError::of(Kind::definitelyNotSent)));
    EXPECT_TRUE(f.transport->requests().empty());

    f.client.setBaseURL("https://api.example.com");
    f.transport->fail({HTTPTransportError::Kind::timedOut, "Timed out."});
    auto maybe = runToEnd(f.client.createWorkspaceImport({Cases::other(), "d", "{}"}, "t"), f.queue);
    ASSERT_TRUE(maybe);
    EXPECT_EQ(*maybe, std::unexpected(WorkspaceImportAPIError::of(Kind::mayHaveBeenSent)));
    // The request body is sent exactly as the import plan bounded it.
    EXPECT_EQ(f.transport->requests().at(0).body, "{}");
}

TEST(SharedWorkspaceAPIClientStorage, TheUploadCarriesOnlyTheListedHeaders) {
    Fixture f;
    AttachmentUploadCreateResponse upload;
    // The signature is part of the query, so the address must be used exactly as the server gave
    // it.
    upload.uploadURL = "https://storage.example.com/bucket/k?X-Sig=abc";
    upload.requiredHeaders = {{"Content-Type", "application/pdf"}, {"x-amz-meta-id", "att.1"}};
    // Storage answers with 201 and some text; the upload counts as done and the text is not read.
    f.transport->answer(201, "ignored");
    auto result = runToEnd(f.client.uploadAttachmentData("%PDF", upload), f.queue);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->has_value());
    const HTTPRequest request = f.onlyRequest();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.url, upload.uploadURL);
    EXPECT_EQ(request.body, "%PDF");
    EXPECT_EQ(request.timeoutSeconds, 60);
    const std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/pdf"},
                                                                      {"x-amz-meta-id", "att.1"}};
    // The full list is compared, so any addition would fail, above all the bearer token, which
    // belongs to the workspace server and not to the storage.
    EXPECT_EQ(request.headers, headers);
}

// A file's bytes may take long and still be moving: the storage transfers are timed by how
// long nothing moves, every other request as a whole.
TEST(SharedWorkspaceAPIClientStorage, StorageTransfersAreTimedByInactivityAndCallsAsAWhole) {
    Fixture f;
    AttachmentUploadCreateResponse upload;
    upload.uploadURL = "https://storage.example.com/bucket/k?X-Sig=abc";
    upload.requiredHeaders = {{"Content-Type", "application/pdf"}};
    // Two answers are queued here, the first for the upload and the second for the download.
    f.transport->answer(200, "");
    f.transport->answer(200, "%PDF");
    ASSERT_TRUE(runToEnd(f.client.uploadAttachmentData("%PDF", upload), f.queue));
    ASSERT_TRUE(runToEnd(f.client.downloadAttachmentData("https://storage.example.com/k"), f.queue));
    f.transport->answer(200, R"({"download_url":"https://storage.example.com/k","download_url_expires_at":"2025-03-01T09:30:00Z","filename":"a.pdf","content_type":"application/pdf","byte_size":4})");
    ASSERT_TRUE(runToEnd(f.client.downloadAttachment(Cases::workspace(), Cases::project(), AttachmentID("a.1"), "t"),
                         f.queue));
    const auto requests = f.transport->requests();
    ASSERT_EQ(requests.size(), 3u);
    for (std::size_t index = 0; index < requests.size(); ++index) {
        SCOPED_TRACE(requests[index].url);
        EXPECT_EQ(requests[index].timeoutSeconds, 60);
        // The first two requests go to storage and the third to the API. All have the same 60
        // seconds, but for storage this limits the time without movement and for the API the whole
        // call.
        EXPECT_EQ(requests[index].timeoutRule, index < 2 ? HTTPRequest::TimeoutRule::inactivity
                                                         : HTTPRequest::TimeoutRule::wholeRequest);
    }
}

// Address and headers of an upload come from the server's reply, so they are checked before a byte
// is sent.
TEST(SharedWorkspaceAPIClientStorage, UnsafeStorageAddressesAndHeadersSendNothing) {
    struct Case {
        std::string name;
        std::string url;
        std::map<std::string, std::string> headers;
        Error error;
    };
    const std::string good = "https://storage.example.com/k";
    // An address that does not parse or has an unsuitable scheme gives `invalidBaseURL`; plain
    // http to another machine and unacceptable headers give `invalidURL`. A line break in a value
    // would begin a header of its own. The NUL case gives its length of 3 explicitly, since the
    // text would otherwise end at the NUL. `host` in lower case is refused too, so the comparison
    // ignores case.
    const std::vector<Case> cases = {
        {"unparsable", "::not a url", {}, Error::invalidBaseURL()},
        {"file", "file:///etc/passwd", {}, Error::invalidBaseURL()},
        {"plain http elsewhere", "http://storage.example.com/k", {}, Error::invalidURL()},
        {"line break in a value", good, {{"x-meta", "a\r\nAuthorization: Bearer x"}}, Error::invalidURL()},
        {"NUL in a value", good, {{"x-meta", std::string("a\0b", 3)}}, Error::invalidURL()},
        {"name that is not a token", good, {{"x meta", "a"}}, Error::invalidURL()},
        {"Host", good, {{"host", "evil.example.com"}}, Error::invalidURL()},
        {"Authorization", good, {{"Authorization", "Bearer x"}}, Error::invalidURL()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        AttachmentUploadCreateResponse upload;
        upload.uploadURL = c.url;
        upload.requiredHeaders = c.headers;
        auto result = runToEnd(f.client.uploadAttachmentData("x", upload), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(c.error));
        EXPECT_TRUE(f.transport->requests().empty());
    }
    // A download reports each of these as `invalidURL`, including the empty and unparsable ones
    // for which an upload gives `invalidBaseURL`.
    for (const std::string url : {"", "::", "file:///etc/passwd", "ftp://storage.example.com/k",
                                  "http://storage.example.com/k"}) {
        SCOPED_TRACE(url);
        Fixture f;
        auto result = runToEnd(f.client.downloadAttachmentData(url), f.queue);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, std::unexpected(Error::invalidURL()));
        EXPECT_TRUE(f.transport->requests().empty());
    }
}

TEST(SharedWorkspaceAPIClientStorage, TheDownloadIsBareAndBounded) {
    Fixture f;
    f.transport->answer(200, "");
    // Plain http is accepted here because the address is loopback. An empty file is a valid
    // download and returns an empty string, not an error.
    auto empty = runToEnd(f.client.downloadAttachmentData("http://127.0.0.1:9/k?sig=1"), f.queue);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, std::string());
    const HTTPRequest request = f.onlyRequest();
    EXPECT_EQ(request.method, "GET");
    // Neither the token nor the usual API headers may go to storage.
    EXPECT_TRUE(request.headers.empty());
    EXPECT_FALSE(request.body.has_value());
    // The fixture's limit is 64 bytes; the transport is told, and the answer is checked.
    EXPECT_EQ(request.maximumResponseBytes, 64);
    // One byte more than the limit of 64 turns a 200 into a transport failure.
    f.transport->answer(200, std::string(65, 'x'));
    auto large = runToEnd(f.client.downloadAttachmentData("https://storage.example.com/k"), f.queue);
    ASSERT_TRUE(large);
    EXPECT_TRUE(!large->has_value() && large->error().is<Error::Transport>());
}

TEST(SharedWorkspaceAPIClientStorage, StorageFailuresShowTheStorageTextOrTheTemplate) {
    for (const auto& c : Cases::storageErrorCases()) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.transport->answer(c.status, c.body);
        // Uploads and downloads have different result types, so the row's operation picks the
        // branch, and each compares the same expected error.
        if (c.operation == "upload") {
            AttachmentUploadCreateResponse upload;
            upload.uploadURL = "https://storage.example.com/k";
            auto result = runToEnd(f.client.uploadAttachmentData("x", upload), f.queue);
            ASSERT_TRUE(result);
            EXPECT_EQ(*result, std::unexpected(c.error));
        } else {
            auto result = runToEnd(f.client.downloadAttachmentData("https://storage.example.com/k"), f.queue);
            ASSERT_TRUE(result);
            EXPECT_EQ(*result, std::unexpected(c.error));
        }
    }
}

// Says which failures may pass on their own, so that an upload is tried again only when that could
// help.
TEST(SharedWorkspaceAPIClientStorage, OnlyPassingUploadFailuresAreWorthAnotherTry) {
    struct Case {
        Error error;
        bool retry;
    };
    // Worth another try are 408, 425 and 429, the range from 500 to 599, a failed transfer and an
    // unexpected response. The rows at 599 and 600 mark the upper edge. Other 4xx answers and bad
    // addresses would fail again in the same way, so they are final.
    const std::vector<Case> cases = {
        {Error::server(408, "m"), true},  {Error::server(425, "m"), true},  {Error::server(429, "m"), true},
        {Error::server(500, "m"), true},  {Error::server(599, "m"), true},  {Error::transport("offline"), true},
        {Error::invalidResponse(), true}, {Error::server(400, "m"), false}, {Error::server(403, "m"), false},
        {Error::server(404, "m"), false}, {Error::server(600, "m"), false}, {Error::invalidBaseURL(), false},
        {Error::invalidURL(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.error.errorDescription());
        EXPECT_EQ(SharedWorkspaceReplyClassification::isRetryableUploadFailure(c.error), c.retry);
    }
}

TEST(SharedWorkspaceAPIClientThreads, TransferAndDecodingRunOffTheMainQueue) {
    auto transport = std::make_shared<RecordingHTTPTransport>();
    ManualMainQueue queue;
    // Runs its jobs only when told to, in contrast to the fixture's inline executor, so the test
    // can stop between the steps.
    ManualBackgroundExecutor executor;
    SharedWorkspaceAPIClient client{"https://api.example.com", transport, executor, queue};
    transport->answer(200, "[" + Cases::envelopeJSON(1) + "]");
    std::optional<std::size_t> count;
    // The task is held in a local variable, which keeps it alive while the queue and the executor
    // are run by hand below.
    auto task = client.listEvents(Cases::workspace(), Cases::project(), 0, "t");
    // A failure is stored as 0, so the final value of 1 shows both that the callback ran and that
    // the listing was decoded.
    task.start([&count](auto result) { count = result ? result->size() : 0; });
    queue.runUntilIdle();
    // The main queue has nothing left to do and still no request was made, so the transfer was not
    // started there.
    EXPECT_TRUE(transport->requests().empty());
    // One background job is expected, and after it the result is still withheld until the main
    // queue runs again.
    EXPECT_EQ(executor.runAll(), 1u);
    EXPECT_FALSE(count.has_value());  // the answer comes back through the main queue
    queue.runUntilIdle();
    EXPECT_EQ(count, 1u);
}

// A fake of the workspaces port alone, as a part that lists and appends events would take:
// it keeps the board mode each append arrived with.
class RecordingWorkspacesPort final : public SharedWorkspacesClienting {
public:
    // The arguments of one listing, kept so that they can be compared as a whole. There is no
    // field for a board mode, because `listEvents` below does not receive one.
    struct Listing {
        UUID workspaceID;
        UUID projectID;
        std::int64_t afterSequence = 0;
        std::string accessToken;
        friend bool operator==(const Listing&, const Listing&) = default;
    };
    std::vector<Listing> listings;
    // One entry for each append, in the order of the calls.
    std::vector<ProjectBoardMode> appendModes;

    // The only form of the listing overridden here; the test reaches it through the interface's
    // form with a board mode.
    Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                std::int64_t afterSequence,
                                                                std::string accessToken) override {
        listings.push_back({workspaceID, projectID, afterSequence, std::move(accessToken)});
        return answer(std::vector<SharedWorkspaceEventEnvelope>{});
    }
    // Keeps the mode and leaves the other parameters unnamed, as the test does not ask about them.
    Result<SharedCommandAppendResponse> appendCommand(UUID, UUID, std::int64_t, WorkspaceCommand,
                                                      std::optional<DecisionBasis>, ProjectBoardMode boardMode,
                                                      std::string) override {
        appendModes.push_back(boardMode);
        return answer(SharedCommandAppendResponse{});
    }
    // This and the operations below answer with an error, so a call that goes astray does not look
    // like a success.
    Result<std::vector<SharedWorkspace>> listWorkspaces(std::string) override {
        return refused<std::vector<SharedWorkspace>>();
    }
    Result<SharedWorkspace> createWorkspace(WorkspaceCreateRequest, std::string) override {
        return refused<SharedWorkspace>();
    }
    Result<SharedWorkspace> shareLocalProject(ShareLocalProjectRequest, std::string) override {
        return refused<SharedWorkspace>();
    }
    Result<void> deleteWorkspace(UUID, std::string) override { return refused<void>(); }
    Result<SharedWorkspace> restoreWorkspace(UUID, std::string) override { return refused<SharedWorkspace>(); }
    Result<void> leaveWorkspace(UUID, std::string) override { return refused<void>(); }
    Result<void> transferOwnership(UUID, UUID, bool, std::string) override { return refused<void>(); }

private:
    // A coroutine that finishes with the given value. The value is a by-value parameter and so
    // lives in the coroutine's frame until the task is run.
    template <typename T>
    static Result<T> answer(T value) {
        co_return std::move(value);
    }
    // Gives the same error for any result type, including `void`, because the unexpected value
    // does not depend on `T`.
    template <typename T>
    static Result<T> refused() {
        co_return std::unexpected(Error::invalidResponse());
    }
};

TEST(SharedWorkspaceAPIClientInterface, BoardModeFormsReachTheOneOperationOfEachRequest) {
    RecordingWorkspacesPort port;
    // The calls go through the interface because the overrides in the derived class hide the base
    // overloads of the same name, among them the short append and the listing with a mode.
    SharedWorkspacesClienting& api = port;
    ManualMainQueue queue;
    const WorkspaceCommand command = WorkspaceCommand::ClearCompletedWorkItems{WorkspaceCommandID("c.1")};
    // The mode travels in the append, so every implementation sees it: the plain form is
    // the personal contract's append.
    runToEnd(api.appendCommand(Cases::workspace(), Cases::project(), 2, command, "t"), queue);
    runToEnd(api.appendCommand(Cases::workspace(), Cases::project(), 2, command, ProjectBoardMode::collective, "t"),
             queue);
    // Two calls in two forms arrive at the one override: the form without a mode is recorded as
    // personal and the other with the mode it was given.
    EXPECT_EQ(port.appendModes, (std::vector{ProjectBoardMode::personal, ProjectBoardMode::collective}));
    // The listing asks the same whatever the mode.
    runToEnd(api.listEvents(Cases::workspace(), Cases::project(), 7, ProjectBoardMode::collective, "t"), queue);
    // Exactly one listing with the sequence 7 and the token is recorded, so the collective mode
    // was dropped on the way and caused no second call.
    EXPECT_EQ(port.listings,
              (std::vector<RecordingWorkspacesPort::Listing>{{Cases::workspace(), Cases::project(), 7, "t"}}));
}

}  // namespace shared_workspace_api_client_tests
}  // namespace dovede
