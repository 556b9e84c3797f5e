/*
 * Turns each input line into at most one call on the commands object and one JSON answer. The
 * table of requests drives both the field checks and the usage text: a line is matched to its row,
 * its field values are gathered in the row's order, and dispatch picks the call by name. Each
 * failed check returns before dispatch, so a refused line never reaches the commands object.
 * Nothing is kept here between lines.
 */
#include "syncdriver/SyncDriverProtocol.hpp"

#include <array>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "core/support/types/JsonNesting.hpp"

namespace dovede::SyncDriverProtocol {

namespace {

using Json = nlohmann::json;
using Answer = nlohmann::ordered_json;

struct Request {
    std::string name;
    // The text fields the command needs, in the order its handler takes them.
    std::vector<std::string> fields;
    // Fields that carry an object, sent on as JSON text.
    std::vector<std::string> objectFields;
};

// The commands, with the fields each needs.
const std::array<Request, 9> requests = {{
    {"attach", {"dataFolder", "server"}, {}},
    {"authorise", {"accessToken", "userID"}, {}},
    {"syncReconcile", {}, {}},
    {"list", {}, {}},
    {"bind", {"workspaceID", "serverProjectID", "localProjectID"}, {}},
    {"focus", {"projectID"}, {}},
    {"reload", {}, {}},
    {"read", {}, {}},
    {"submit", {}, {"workspaceCommand"}},
}};

// Indexes the values without checking their count, so the caller must have gathered every field of
// the row first. A name without a branch falls through to submit, so a new row in the table needs
// its own branch here.
SyncDriverReply dispatch(const Request& request, const std::vector<std::string>& values, SyncDriverCommands& commands) {
    const std::string& name = request.name;
    if (name == "attach") return commands.attach(values[0], values[1]);
    if (name == "authorise") return commands.authorise(values[0], values[1]);
    if (name == "syncReconcile") return commands.reconcile();
    if (name == "list") return commands.list();
    if (name == "bind") return commands.bind(values[0], values[1], values[2]);
    if (name == "focus") return commands.focus(values[0]);
    if (name == "reload") return commands.reload();
    if (name == "read") return commands.read();
    return commands.submit(values[0]);
}

// One line of text; bytes that are not UTF-8 (a file name in a sentence, say) are
// replaced rather than failing the answer.
std::string safeText(const Answer& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string failure(const std::optional<Json>& id, const std::string& sentence) {
    Answer answer;
    if (id) answer["id"] = *id;
    answer["ok"] = false;
    answer["error"] = sentence;
    return safeText(answer);
}

}  // namespace

std::string answer(std::string_view line, SyncDriverCommands& commands) {
    if (!JsonNesting::isWithinLimit(line)) return failure(std::nullopt, "The line is not a JSON object.");
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check turns into an ordinary error answer.
    const Json parsed = Json::parse(line, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return failure(std::nullopt, "The line is not a JSON object.");

    // Taken before the command is looked at, so that later refusals can carry it. It may be any
    // JSON value: an "id" of null is echoed as null, while a missing one leaves the member out.
    std::optional<Json> id;
    if (const auto found = parsed.find("id"); found != parsed.end()) id = *found;
    const auto command = parsed.find("command");
    if (command == parsed.end() || !command->is_string()) {
        return failure(id, "The line names no command: add \"command\".");
    }
    const std::string name = command->get<std::string>();
    const Request* request = nullptr;
    for (const auto& candidate : requests) {
        if (candidate.name == name) request = &candidate;
    }
    if (!request) return failure(id, "Unknown command \"" + name + "\".");

    std::vector<std::string> values;
    // Only presence and type are checked, so an empty string passes and is left to the commands
    // object to judge.
    for (const auto& field : request->fields) {
        const auto value = parsed.find(field);
        if (value == parsed.end() || !value->is_string()) {
            return failure(id, "The command \"" + name + "\" needs the text field \"" + field + "\".");
        }
        values.push_back(value->get<std::string>());
    }
    for (const auto& field : request->objectFields) {
        const auto value = parsed.find(field);
        if (value == parsed.end() || !value->is_object()) {
            return failure(id, "The command \"" + name + "\" needs the object field \"" + field + "\".");
        }
        // Object values come after the text values. The object is written out afresh, so the
        // spacing and key order of the line are not kept.
        values.push_back(value->dump());
    }

    const SyncDriverReply reply = dispatch(*request, values, commands);
    if (!reply) return failure(id, reply.error());
    // The command's own members follow "id" and "ok", in the order it wrote them.
    Answer answer;
    if (id) answer["id"] = *id;
    answer["ok"] = true;
    const Answer members = Answer::parse(*reply, nullptr, false);
    // A reply that does not parse to an object adds no members, and the answer is then just "id"
    // and "ok".
    if (members.is_object()) {
        for (const auto& [key, value] : members.items()) answer[key] = value;
    }
    return safeText(answer);
}

std::string usage() {
    std::string text =
        "usage: dovede-sync\n"
        "Reads one JSON command per line on standard input, such as\n"
        "  {\"id\":1,\"command\":\"attach\",\"dataFolder\":\"/tmp/ann\",\"server\":\"http://127.0.0.1:8765\"}\n"
        "and writes one JSON answer per line; the end of the input ends it.\n"
        "Commands, with their fields:\n";
    for (const auto& request : requests) {
        text += "  " + request.name;
        for (const auto& field : request.fields) text += " " + field;
        for (const auto& field : request.objectFields) text += " " + field + " (an object)";
        text += '\n';
    }
    return text;
}

// Help counts only as the sole argument. In other cases the refusal names the first argument,
// however many there are.
std::optional<CommandLineAnswer> commandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        return CommandLineAnswer{usage(), false, 0};
    }
    return CommandLineAnswer{"dovede-sync: unknown argument \"" + arguments[0] + "\".\n" + usage(), true, 2};
}

void run(std::istream& input, std::ostream& output, SyncDriverCommands& commands) {
    std::string line;
    while (std::getline(input, line)) {
        // The carriage return is in the set so that an empty line with a Windows line ending
        // counts as blank too.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Line breaks inside strings are escaped by the JSON writer, so one answer stays one line.
        // Without the flush, a caller that waits for each answer before sending more could wait
        // forever.
        output << answer(line, commands) << '\n' << std::flush;
    }
}

}  // namespace dovede::SyncDriverProtocol
