/*
 * Checks the protocol layer with no process, server or network behind it. RecordingCommands takes
 * the place of the real commands: it writes each call down as one string and hands back a preset
 * reply. SyncDriverProtocol::answer is tested one line at a time, over a table of good and
 * malformed input and then with failing commands, while run is tested over whole streams. The last
 * test stands apart and covers the sentence that reports a clear which left tasks behind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "syncdriver/SyncDriverClearReport.hpp"
#include "syncdriver/SyncDriverProtocol.hpp"

// The sync driver's line protocol over a recording set of commands: what each line is
// answered with, which command it reaches and with what, and that nothing but the "id"
// and the command name is ever echoed.
namespace dovede {
namespace sync_driver_protocol_tests {

// Each override joins its name and its arguments, in parameter order, into one string. Two swapped
// arguments therefore change the record: a bind of workspace w, project p and local ID l must read
// "bind w p l".
class RecordingCommands final : public SyncDriverCommands {
public:
    std::vector<std::string> calls;
    // The answer of every command: members, or a failure sentence.
    SyncDriverReply reply = std::string(R"({"done":true})");

    SyncDriverReply attach(const std::string& folder, const std::string& server) override {
        return record("attach " + folder + " " + server);
    }
    SyncDriverReply authorise(const std::string& token, const std::string& user) override {
        return record("authorise " + token + " " + user);
    }
    SyncDriverReply reconcile() override { return record("syncReconcile"); }
    SyncDriverReply list() override { return record("list"); }
    SyncDriverReply bind(const std::string& workspace, const std::string& project, const std::string& local) override {
        return record("bind " + workspace + " " + project + " " + local);
    }
    SyncDriverReply focus(const std::string& project) override { return record("focus " + project); }
    SyncDriverReply reload() override { return record("reload"); }
    SyncDriverReply read() override { return record("read"); }
    SyncDriverReply submit(const std::string& command) override { return record("submit " + command); }

private:
    // The call is noted whether the preset reply is a success or a failure. The reply is returned
    // as a copy, so it serves any number of calls until a test sets another.
    SyncDriverReply record(std::string call) {
        calls.push_back(std::move(call));
        return reply;
    }
};

TEST(SyncDriverProtocol, AnswersEachLineAndReachesTheNamedCommand) {
    struct Case {
        const char* name;
        std::string line;
        std::string answer;
        std::string call;  // empty: no command is reached
    };
    // Answers are compared as text, so the order of members counts: "id" first if the line had
    // one, then "ok", then the members of the reply. With id 1 and the reply {"done":true} this
    // gives {"id":1,"ok":true,"done":true}. The ID keeps its JSON type, as the number 1 and the
    // text "x" show. A field of the wrong type gets the same sentence as a missing one, and in
    // both cases no command is reached.
    const Case cases[] = {
        {"attach", R"({"id":1,"command":"attach","dataFolder":"/d","server":"http://127.0.0.1:1"})",
         R"({"id":1,"ok":true,"done":true})", "attach /d http://127.0.0.1:1"},
        {"authorise keeps the token to itself", R"({"command":"authorise","accessToken":"s3cret","userID":"u"})",
         R"({"ok":true,"done":true})", "authorise s3cret u"},
        {"reconcile", R"({"id":"x","command":"syncReconcile"})", R"({"id":"x","ok":true,"done":true})",
         "syncReconcile"},
        {"list", R"({"command":"list"})", R"({"ok":true,"done":true})", "list"},
        {"bind", R"({"command":"bind","workspaceID":"w","serverProjectID":"p","localProjectID":"l"})",
         R"({"ok":true,"done":true})", "bind w p l"},
        {"focus", R"({"command":"focus","projectID":"shared.p"})", R"({"ok":true,"done":true})", "focus shared.p"},
        {"reload", R"({"command":"reload"})", R"({"ok":true,"done":true})", "reload"},
        {"read ignores members it does not know", R"({"command":"read","extra":[1,2]})", R"({"ok":true,"done":true})",
         "read"},
        {"submit passes the command object on", R"({"command":"submit","workspaceCommand":{"claimWorkItem":{}}})",
         R"({"ok":true,"done":true})", R"(submit {"claimWorkItem":{}})"},

        {"not JSON", "attach /d", R"({"ok":false,"error":"The line is not a JSON object."})", ""},
        {"not an object", R"(["attach"])", R"({"ok":false,"error":"The line is not a JSON object."})", ""},
        {"too deeply nested", std::string(300, '[') + std::string(300, ']'),
         R"({"ok":false,"error":"The line is not a JSON object."})", ""},
        {"no command", R"({"id":2})", R"({"id":2,"ok":false,"error":"The line names no command: add \"command\"."})",
         ""},
        {"a command that is not text", R"({"command":7})",
         R"({"ok":false,"error":"The line names no command: add \"command\"."})", ""},
        {"an unknown command", R"({"command":"delete"})", R"({"ok":false,"error":"Unknown command \"delete\"."})", ""},
        {"a missing field", R"({"command":"bind","workspaceID":"w","localProjectID":"l"})",
         R"({"ok":false,"error":"The command \"bind\" needs the text field \"serverProjectID\"."})", ""},
        {"a field of the wrong type", R"({"command":"focus","projectID":3})",
         R"({"ok":false,"error":"The command \"focus\" needs the text field \"projectID\"."})", ""},
        {"a workspace command that is not an object", R"({"command":"submit","workspaceCommand":"claim"})",
         R"({"ok":false,"error":"The command \"submit\" needs the object field \"workspaceCommand\"."})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the calls of an earlier line cannot leak into the
        // comparison.
        RecordingCommands commands;
        EXPECT_EQ(SyncDriverProtocol::answer(c.line, commands), c.answer);
        // The whole list is compared, so a command that is reached twice fails just as one that is
        // not reached.
        EXPECT_EQ(commands.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
    }
}

TEST(SyncDriverProtocol, AnswersACommandsFailureWithItsSentence) {
    RecordingCommands commands;
    // std::unexpected puts the reply in its failure state. The protocol then answers "ok" as false
    // with the sentence under "error", and the quotes inside the sentence come out escaped. The ID
    // is an array here and still comes back unchanged.
    commands.reply = std::unexpected(std::string("The workspace API URL is not usable: \"x\"."));
    EXPECT_EQ(SyncDriverProtocol::answer(R"({"id":[1],"command":"attach","dataFolder":"/d","server":"x"})", commands),
              R"({"id":[1],"ok":false,"error":"The workspace API URL is not usable: \"x\"."})");
    // A sentence with bytes that are not UTF-8 (a file name, say) is still one line.
    commands.reply = std::unexpected(std::string("Cannot read \xff."));
    // The byte FF cannot occur in UTF-8, and JSON text has to be UTF-8. The answer carries the
    // replacement character U+FFFD in its place, which is the three bytes EF BF BD, and the rest
    // of the sentence is kept.
    EXPECT_EQ(SyncDriverProtocol::answer(R"({"command":"read"})", commands),
              "{\"ok\":false,\"error\":\"Cannot read \xEF\xBF\xBD.\"}");
}

TEST(SyncDriverProtocol, RunsLineByLineUntilTheEndOfTheInput) {
    RecordingCommands commands;
    // Five lines go in and three answers come out. The empty line and the one with only spaces and
    // a carriage return are passed over in silence, while "not json" is answered with a failure
    // and does not end the loop.
    std::istringstream input(
        "{\"command\":\"read\"}\n"
        "\n"
        "   \r\n"
        "not json\n"
        "{\"command\":\"reload\"}");  // the last line has no line break
    std::ostringstream output;
    SyncDriverProtocol::run(input, output, commands);
    // Every answer ends with a line break, including the one to the last line, which had none
    // itself. A reader on the other end can therefore wait for whole lines.
    EXPECT_EQ(output.str(),
              "{\"ok\":true,\"done\":true}\n"
              "{\"ok\":false,\"error\":\"The line is not a JSON object.\"}\n"
              "{\"ok\":true,\"done\":true}\n");
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"read", "reload"}));

    // Input that ends at once produces no output at all, not even a line break.
    std::istringstream empty("");
    std::ostringstream nothing;
    SyncDriverProtocol::run(empty, nothing, commands);
    EXPECT_EQ(nothing.str(), "");
}

// A clear that left deletable tasks behind says so, with the counts in words that agree
// with them; a clear that left none says nothing beyond "applied".
TEST(SyncDriverClearReport, SaysAClearStoppedShortOnlyWhenTasksAreLeft) {
    // The message is empty when there is nothing to add, which is a different result from an empty
    // sentence.
    struct Case {
        std::int64_t cleared;
        std::int64_t left;
        std::optional<std::string> message;
    };
    // Each count chooses its own wording. With 10 cleared and 1 left it is "10 completed tasks"
    // but "1 completed task is left"; with 1 cleared and 3 left the forms swap. When nothing is
    // left there is no message, whether 10 tasks were cleared or none.
    const std::vector<Case> cases = {
        {10, 2, "The clear stopped after deleting 10 completed tasks; 2 completed tasks are left. Send the clear again to delete the rest."},
        {10, 1, "The clear stopped after deleting 10 completed tasks; 1 completed task is left. Send the clear again to delete the rest."},
        {1, 3, "The clear stopped after deleting 1 completed task; 3 completed tasks are left. Send the clear again to delete the rest."},
        {10, 0, std::nullopt},
        {0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cleared) + " cleared, " + std::to_string(c.left) + " left");
        // Comparing the optionals checks at once whether there is a message and what it says.
        EXPECT_EQ(SyncDriverClearReport::partialClearMessage(c.cleared, c.left), c.message);
    }
}

}  // namespace sync_driver_protocol_tests
}  // namespace dovede
