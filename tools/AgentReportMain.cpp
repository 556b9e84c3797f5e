// dovede-agent-report: reports an agent's work to a project's MCP endpoint from a script.
//
//   dovede-agent-report --url <the connection's MCP URL> --token-file <path>
//   dovede-agent-report connect --url <the project's MCP URL> --token-file <path>
//
// `connect` authorizes the agent in the browser and writes the token file (see
// AgentReportConnect.hpp).
// Reads one tool call per line on standard input, {"tool": "report_progress",
// "arguments": {…}}, and writes one JSON answer per line on standard output:
// {"line": 3, "tool": "report_progress", "ok": true, "result": {…}} or, when the call, the
// server or the line itself fails, {"line": 3, "ok": false, "error": "<sentence>"}. A bad
// line never stops the run: its sentence is written and the next line is read. The token
// file, a bare token or the JSON that `connect` writes, must be readable by its owner alone.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "AgentReportConnect.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/support/text/Text.hpp"
#include "core/support/identity/Uuid.hpp"

namespace {

using Json = nlohmann::json;

constexpr const char* usage =
    "usage: dovede-agent-report --url <MCP URL> --token-file <path>\n"
    "       dovede-agent-report connect --url <MCP URL> --token-file <path>\n";

// The token in the file, or the sentence that says why it is not used.
std::optional<std::string> readToken(const std::string& path, std::string& problem) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        problem = "The token file " + path + " cannot be read.";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        problem = "The token file " + path +
                  " must be a file of yours that only you can read and write (chmod 600); it is not used.";
        return std::nullopt;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string token = dovede::text::trimmed(text.str());
    if (token.starts_with("{")) {
        const Json stored = Json::parse(token, nullptr, false);
        token = stored.is_object() && stored.contains("access_token") && stored["access_token"].is_string()
                    ? stored["access_token"].get<std::string>()
                    : std::string();
    }
    if (!in || token.empty()) {
        problem = "The token file " + path + " holds no token.";
        return std::nullopt;
    }
    return token;
}

// The sentence of the server's error form, {"detail": {"message": …}}, when it gave one.
std::optional<std::string> serverSentence(const std::string& body) {
    const Json answer = Json::parse(body, nullptr, false);
    if (!answer.is_object() || !answer.contains("detail") || !answer["detail"].is_object()) return std::nullopt;
    const Json& message = answer["detail"].value("message", Json());
    if (!message.is_string()) return std::nullopt;
    std::string sentence = dovede::text::trimmed(message.get<std::string>());
    if (sentence.empty()) return std::nullopt;
    return sentence;
}

class Reporter {
public:
    Reporter(std::string url, std::string token) : url_(std::move(url)), token_(std::move(token)) {}

    // The JSON-RPC answer to one request, or the sentence that says why there is none.
    std::optional<Json> send(const Json& message, std::string& problem) {
        dovede::HTTPRequest request;
        request.method = "POST";
        request.url = url_;
        request.setHeader("Content-Type", "application/json");
        request.setHeader("Accept", "application/json");
        request.setHeader("Authorization", "Bearer " + token_);
        request.body = message.dump();
        request.timeoutSeconds = 30;
        request.maximumResponseBytes = 4 * 1024 * 1024;
        auto response = transport_.send(request);
        if (!response) {
            problem = "The Dovede server could not be reached: " + response.error().description;
            return std::nullopt;
        }
        if (response->statusCode == 401) {
            problem = "The token was refused: connect the agent again for a new one.";
            return std::nullopt;
        }
        if (response->statusCode == 403) {
            // The server says why ("Agent reporting is off for this project." among its
            // reasons); only without a sentence of its own is the reason guessed.
            problem = serverSentence(response->body).value_or("This connection no longer reaches the project.");
            return std::nullopt;
        }
        Json answer = Json::parse(response->body, nullptr, false);
        if (!answer.is_object()) {
            problem = "The server's answer is not JSON (HTTP " + std::to_string(response->statusCode) + ").";
            return std::nullopt;
        }
        return answer;
    }

    bool open(std::string& problem) {
        auto answer = send({{"jsonrpc", "2.0"},
                            {"id", nextID_++},
                            {"method", "initialize"},
                            {"params",
                             {{"protocolVersion", "2025-06-18"},
                              {"capabilities", Json::object()},
                              {"clientInfo", {{"name", "dovede-agent-report"}, {"version", "1"}}}}}},
                           problem);
        if (!answer) return false;
        if (!answer->contains("result")) {
            problem = "The server did not open the session.";
            return false;
        }
        std::string ignored;
        send({{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}, ignored);
        return true;
    }

    // One input line's answer.
    Json answerLine(const std::string& line, std::int64_t number) {
        Json out = {{"line", number}};
        auto failed = [&](const std::string& sentence) {
            out["ok"] = false;
            out["error"] = sentence;
            return out;
        };
        const Json call = Json::parse(line, nullptr, false);
        if (!call.is_object()) return failed("This line is not a JSON object: send {\"tool\": …, \"arguments\": {…}}.");
        const Json tool = call.value("tool", Json());
        if (!tool.is_string() || tool.get<std::string>().empty()) return failed("This line names no tool.");
        out["tool"] = tool;
        Json arguments = call.value("arguments", Json::object());
        if (!arguments.is_object()) return failed("The line's \"arguments\" must be an object.");
        // A write carries a command id of its own, so its one resend after a lost answer is
        // recorded once.
        const std::string name = tool.get<std::string>();
        if (name != "list_agent_tasks" && name != "read_agent_task" && !arguments.contains("command_id")) {
            arguments["command_id"] = dovede::UUID::random().lowercaseString();
        }
        const Json message = {{"jsonrpc", "2.0"},
                              {"id", nextID_++},
                              {"method", "tools/call"},
                              {"params", {{"name", name}, {"arguments", arguments}}}};
        std::string problem;
        auto answer = send(message, problem);
        if (!answer && problem.starts_with("The Dovede server could not be reached")) answer = send(message, problem);
        if (!answer) return failed(problem);
        if (answer->contains("error")) {
            return failed((*answer)["error"].value("message", std::string("The server refused the call.")));
        }
        const Json result = answer->value("result", Json::object());
        if (result.value("isError", false)) {
            const Json content = result.value("content", Json::array());
            return failed(content.is_array() && !content.empty() && content[0].contains("text")
                              ? content[0]["text"].get<std::string>()
                              : std::string("The server refused the report."));
        }
        out["ok"] = true;
        out["result"] = result.value("structuredContent", Json::object());
        return out;
    }

private:
    std::string url_;
    std::string token_;
    std::int64_t nextID_ = 1;
    dovede::CurlHTTPTransport transport_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "connect") return dovede::agent_report::runConnect(argc, argv);
    std::string url;
    std::string tokenFile;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--url" && i + 1 < argc) {
            url = argv[++i];
        } else if (argument == "--token-file" && i + 1 < argc) {
            tokenFile = argv[++i];
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    if (url.empty() || tokenFile.empty()) {
        std::cerr << usage;
        return 2;
    }
    std::string problem;
    auto token = readToken(tokenFile, problem);
    if (!token) {
        std::cerr << problem << '\n';
        return 2;
    }
    Reporter reporter(url, *token);
    if (!reporter.open(problem)) {
        std::cerr << problem << '\n';
        return 1;
    }
    std::string line;
    std::int64_t number = 0;
    while (std::getline(std::cin, line)) {
        ++number;
        if (dovede::text::trimmed(line).empty()) continue;
        std::cout << reporter.answerLine(line, number).dump() << std::endl;
    }
    return 0;
}
