/*
 * Tests the server's limits on task texts at their exact edges. BoundsServer holds one server with
 * an account, a project and an agent, and offers helpers for the kinds of request. The answers of
 * routes and of the agent's tool are both reduced to an Outcome, so one table of texts can be run
 * over a table of roads. The second test gets a longer text into the log by editing the stored
 * events while the server is down, then checks that the restarted server loads them and goes on
 * taking commands.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Uuid.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/StoredEnvelopeEdit.hpp"

// How long a task's title and summary the development server takes, over HTTP against the
// server in this process: on every road that writes one, a title of 1,000 characters and a
// summary of 65,536 bytes are taken and one more is refused with a sentence naming the
// limit; a history stored with longer text still loads.
namespace dovede {
namespace task_text_bounds_server_tests {

using json = nlohmann::json;
using Answer = testing::DevServerAnswer;
using testing::AgentAccount;
using testing::AgentProject;

// Both sentences are compared in full with what the server sends, so a change of wording there has
// to be made here too. A road may not have a wording of its own for these refusals.
const std::string titleSentence = "A task's title can hold at most 1,000 characters.";
const std::string summarySentence = "A task's summary can hold at most 65,536 bytes of text.";

// The count is of pieces, not bytes: 32,768 times a two-byte character makes 65,536 bytes. Zero
// times gives an empty string.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t index = 0; index < times; ++index) out += piece;
    return out;
}

// Each command gets a fresh ID, so two commands with equal texts still count as different ones.
WorkspaceCommandID newCommandID() { return WorkspaceCommandID(UUID::random().lowercaseString()); }

// The order of the members matters, because C++ initialises them as declared: the steps need the
// server's caller, the account needs the steps, the project needs the account, and the agent needs
// all of these.
struct BoundsServer {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
    AgentAccount ann = steps.account("ann@example.com");
    AgentProject project = steps.project(ann);
    testing::McpClient agent = steps.agent(ann, project, testing::allAgentScopes);

    // The latest sequence is asked for right before sending, so the base is current even when an
    // earlier command, such as the one in task(), has just added events.
    Answer append(const WorkspaceCommand& command) {
        return steps.call(ann, "POST", project.path() + "/events",
                          json{{"base_sequence", steps.latestSequence(ann, project)},
                               {"command", ::dovede::json::Codec<WorkspaceCommand>::encode(command)}});
    }
    // A task of the project, made with short texts: its id.
    std::string task() {
        // The summary "seed" is also the text that the stored-history test searches for on disk,
        // so the two have to change together.
        const Answer made = append(WorkspaceCommand::CreateWorkItem{newCommandID(), "Seed", "seed", WorkStatus::backlog, ""});
        // Throws because the function returns a value, and the ASSERT macros work only in
        // functions that return nothing. The exception ends the test before an ID is read from a
        // failed answer.
        if (made.status != 200) throw std::runtime_error("create failed: " + made.text);
        return made.body["events"][0]["payload"]["workItemCreated"]["item"]["id"];
    }
    // A local history making one task, as the client uploads it when it shares the project.
    Answer share(const std::string& title, const std::string& summary) {
        const WorkspaceCommand command(
            WorkspaceCommand::CreateWorkItem{newCommandID(), title, summary, WorkStatus::backlog, ""});
        const WorkspaceSnapshot empty;
        UUIDWorkspaceIDGenerator ids;
        // The reducer runs here, in the test, against an empty snapshot, since the uploaded
        // history starts from nothing. The time is fixed; the IDs come from the generator.
        const auto context = WorkspaceReducer::mintedContext(command, empty, Instant::fromUnixSeconds(std::int64_t{1'700'000'000}), ids);
        const auto events = WorkspaceReducer::validateBase(command, empty, context);
        // Texts over the limit have to get through this local step, or the server would never see
        // them. The exception keeps a local refusal from being mistaken for the server's.
        if (!events) throw std::runtime_error("the local history does not validate");
        json uploaded = json::array();
        for (const auto& event : *events) {
            uploaded.push_back({{"event_id", event.id().rawValue},
                                {"command_id", event.commandID().rawValue},
                                {"payload", ::dovede::json::Codec<WorkspaceEvent>::encode(event)}});
        }
        return steps.call(ann, "POST", "/api/v1/workspaces/share-local-project",
                          json{{"workspace_name", "Copy"},
                               {"board_mode", "personal"},
                               {"project", {{"client_project_id", UUID::random().lowercaseString()}, {"name", "Copy"}}},
                               {"events", uploaded}});
    }
    // An import of one task, as the client's intent writes it.
    Answer import(const std::string& title, const std::string& summary) {
        // Sixty-four letters "a" have the length and alphabet of a SHA-256 in hexadecimal. The
        // same value is used for the source and inside the row key, so the two agree.
        const std::string fingerprint(64, 'a');
        const json intent = {
            {"contract_version", "dovede.workspace-import-intent.v1"},
            {"source", {{"kind", "todoist_csv"}, {"adapter_version", "todoist_csv.v1"}, {"source_fingerprint", fingerprint}}},
            {"destination", {{"project_name", "Imported"}, {"owner_team_id", nullptr}, {"board_mode", "personal"}}},
            {"tasks", json::array({{{"source_row_key", "sha256:" + fingerprint + ":record:2"},
                                    {"title", title},
                                    {"composed_summary", summary},
                                    {"initial_status", "backlog"}}})}};
        // The digest is computed over the very intent that is sent, with the texts under test
        // already in it, so the two match for every case. A new import ID each time makes each
        // call an import of its own.
        return steps.call(ann, "POST", "/api/v1/workspaces/imports",
                          json{{"contract_version", "dovede.workspace-import-request.v1"},
                               {"client_import_id", UUID::random().uuidString()},
                               {"normalized_content_digest", ::dovede::json::canonicalSHA256(intent)},
                               {"intent", intent}});
    }
};

// What a road made of the texts: taken, or refused with this sentence.
struct Outcome {
    bool taken = false;
    std::string sentence;
};

// Only 200 counts as taken. A refusal has to be a 422, so another status fails the test even if
// its sentence happens to match.
Outcome ofRoute(const Answer& answer) {
    if (answer.status == 200) return {true, ""};
    EXPECT_EQ(answer.status, 422) << answer.text;
    return {false, answer.body["detail"]["message"].get<std::string>()};
}

// A refused tool call still answers with status 200 and carries its sentence under "error" in the
// body. A result that is marked as an error instead fails the test; it is not counted as a
// refusal.
Outcome ofTool(const Answer& answer) {
    EXPECT_EQ(answer.status, 200) << answer.text;
    if (answer.body.contains("error")) return {false, answer.body["error"]["message"].get<std::string>()};
    EXPECT_EQ(answer.body["result"]["isError"], false) << answer.text;
    return {true, ""};
}

TEST(TaskTextBoundsServer, EveryRoadTakesTextsAtTheImportsLimitsAndRefusesOneMore) {
    BoundsServer s;
    struct Road {
        std::string name;
        std::function<Outcome(const std::string& title, const std::string& summary)> send;
        // The agent's tool keeps its own, tighter bound on a title.
        bool boundsTitles = true;
    };
    const std::vector<Road> roads = {
        {"createWorkItem",
         [&](const std::string& title, const std::string& summary) {
             return ofRoute(s.append(WorkspaceCommand::CreateWorkItem{newCommandID(), title, summary, WorkStatus::backlog, ""}));
         }},
        {"a change of a task's texts",
         [&](const std::string& title, const std::string& summary) {
             // The task is made while the command is being built, so its event is already in the
             // log when append asks for the latest sequence. Each send changes a new task with
             // short texts.
             return ofRoute(s.append(WorkspaceCommand::UpdateWorkItemText{newCommandID(), WorkItemID(s.task()), title, summary}));
         }},
        {"a change of a task's details",
         [&](const std::string& title, const std::string& summary) {
             return ofRoute(s.append(WorkspaceCommand::UpdateWorkItemDetails{newCommandID(), WorkItemID(s.task()), title,
                                                                             summary, WorkStatus::inMotion, ""}));
         }},
        {"an uploaded local history", [&](const std::string& title, const std::string& summary) {
             return ofRoute(s.share(title, summary));
         }},
        {"an import", [&](const std::string& title, const std::string& summary) {
             return ofRoute(s.import(title, summary));
         }},
        {"an agent's new task",
         [&](const std::string& title, const std::string& summary) {
             return ofTool(s.agent.callTool("create_agent_task", {{"title", title}, {"summary", summary}}));
         },
         false},
    };
    struct Texts {
        std::string name;
        std::string title;
        std::string summary;
        // The sentence of the refusal; empty when the texts are taken.
        std::string refusal;
        bool aboutTitle = false;
    };
    // A title of 1,000 two-byte characters is 2,000 bytes long and is still taken, which a limit
    // counted in bytes would not allow. For the summary, 32,768 such characters are exactly 65,536
    // bytes; one "a" more makes 65,537 and is refused, although that is only 32,769 characters.
    const std::vector<Texts> texts = {
        // Characters, not bytes: two bytes each.
        {"a title of 1,000 characters", repeated("\u00E9", 1'000), "", "", true},
        {"a title of 1,001 characters", repeated("a", 1'001), "", titleSentence, true},
        // Bytes, not characters.
        {"a summary of 65,536 bytes", "Short", repeated("\u00E9", 32'768), ""},
        {"a summary of 65,537 bytes", "Short", repeated("\u00E9", 32'768) + "a", summarySentence},
    };
    for (const auto& road : roads) {
        for (const auto& t : texts) {
            // Five roads get all four texts and the agent's tool only the two summaries, which
            // makes 22 sends.
            if (t.aboutTitle && !road.boundsTitles) continue;
            SCOPED_TRACE(road.name + ": " + t.name);
            const Outcome outcome = road.send(t.title, t.summary);
            EXPECT_EQ(outcome.taken, t.refusal.empty());
            EXPECT_EQ(outcome.sentence, t.refusal);
        }
    }
}

// A project whose stored log already holds a longer summary (kept before the bound) still
// loads when the server starts, and its other tasks can still be written.
TEST(TaskTextBoundsServer, AStoredHistoryWithLongerTextStillLoads) {
    BoundsServer s;
    const std::string item = s.task();
    // Only the running server goes away; the object around it stays and keeps the folder. The
    // server has to be down while its files are edited, and it must read them anew afterwards.
    s.server.server.reset();
    const std::string longer = repeated("x", 70'000);
    // The count of 1 proves that the edit took place and hit nothing else. The pattern depends on
    // the stored JSON having no space after the colon.
    EXPECT_EQ(testing::replaceInStoredEvents(s.server.folder.path(), "\"summary\":\"seed\"",
                                             "\"summary\":\"" + longer + "\""),
              1);

    s.server.restart();
    const Answer listed = s.steps.call(s.ann, "GET", s.project.path() + "/events?after_sequence=0");
    // The message is cut to 300 characters because the body can contain the summary of 70,000.
    ASSERT_EQ(listed.status, 200) << listed.text.substr(0, 300);
    // The last event is the creation of the seeded task only as long as nothing else has been
    // appended, so this check comes before the two commands below.
    EXPECT_EQ(listed.body.back()["payload"]["workItemCreated"]["item"]["summary"], longer);
    // The task moved here is the one with the overlong summary. The limit applies to texts that a
    // command brings along, so a move, which brings none, is taken.
    EXPECT_EQ(s.append(WorkspaceCommand::MoveItem{newCommandID(), WorkItemID(item), WorkStatus::inMotion}).status, 200);
    EXPECT_EQ(s.append(WorkspaceCommand::CreateWorkItem{newCommandID(), "Next", "", WorkStatus::backlog, ""}).status, 200);
}

}  // namespace task_text_bounds_server_tests
}  // namespace dovede
