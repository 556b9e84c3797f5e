/*
 * Sends requests to the development server over the application's curl transport, gives back
 * answers a test can compare, and can run that server as a child process. A caller's methods all
 * end in one transport send, whose failure comes back as status -1 rather than as an exception. A
 * process announces its base URL by printing it, so constructing one blocks until that first line
 * arrives. Stopping reaps the child and clears pid, which the destructor relies on.
 */
#pragma once

// Talking to the development server in tests: plain requests over the application's own
// curl transport, and the server as a separate program (for kill and restart tests).
// Header-only: the tests that use it link the server library themselves.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/services/http/CurlHTTPTransport.hpp"

extern char** environ;

namespace dovede::testing {

// What came back from one request. Without a response, status is -1, body is the transport error's
// description and both text and headers are empty.
struct DevServerAnswer {
    long status = 0;
    nlohmann::json body;
    std::string text;
    std::vector<std::pair<std::string, std::string>> headers;

    std::optional<std::string> header(const std::string& name) const {
        HTTPResponse response;
        response.headers = headers;
        return response.header(name);
    }
};

// Plain requests over the real transport.
struct DevServerCaller {
    std::string baseURL;
    CurlHTTPTransport transport;

    DevServerAnswer call(std::string method, std::string path, std::optional<nlohmann::json> body = {},
                         std::optional<std::string> accessToken = {}) {
        HTTPRequest request;
        request.method = std::move(method);
        // A path starting with "http" is taken as a whole URL; anything else is joined to baseURL
        // as it stands, so it needs its own leading slash.
        request.url = path.starts_with("http") ? path : baseURL + path;
        request.setHeader("Accept", "application/json");
        if (accessToken) request.setHeader("Authorization", "Bearer " + *accessToken);
        if (body) {
            request.setHeader("Content-Type", "application/json");
            request.body = body->dump();
        }
        auto response = transport.send(request);
        if (!response) return DevServerAnswer{-1, nlohmann::json(response.error().description), {}};
        // Parsed with exceptions off: a body that is empty or not JSON gives a discarded value
        // here and can still be read from text.
        return DevServerAnswer{response->statusCode, nlohmann::json::parse(response->body, nullptr, false),
                               response->body, response->headers};
    }
    // A request with exactly these headers and body, as a storage transfer is sent.
    DevServerAnswer raw(std::string method, std::string url, std::string body,
                        const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        HTTPRequest request;
        // A GET carries no body at all (an empty one would turn it into a POST).
        if (method != "GET") request.body = std::move(body);
        request.method = std::move(method);
        request.url = std::move(url);
        for (const auto& [name, value] : headers) request.setHeader(name, value);
        auto response = transport.send(request);
        if (!response) return DevServerAnswer{-1, nlohmann::json(response.error().description), {}};
        return DevServerAnswer{response->statusCode, nlohmann::json::parse(response->body, nullptr, false),
                               response->body, response->headers};
    }
    DevServerAnswer signup(const std::string& email, const std::string& password = "correct horse") {
        return call("POST", "/api/v1/auth/signup", nlohmann::json{{"email", email}, {"password", password}});
    }
    DevServerAnswer login(const std::string& email, const std::string& password = "correct horse") {
        return call("POST", "/api/v1/auth/login", nlohmann::json{{"email", email}, {"password", password}});
    }
    DevServerAnswer refresh(const std::string& token) {
        return call("POST", "/api/v1/auth/refresh", nlohmann::json{{"refresh_token", token}});
    }
};

// The server as a program, started on port 0; its first output line names the port.
struct DevServerProcess {
    pid_t pid = -1;
    std::string baseURL;

    DevServerProcess(const std::string& program, const std::filesystem::path& data,
                     std::vector<std::string> extraArguments = {}) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> arguments = {program, "--port", "0", "--data", data.string(),
                                              "--password-iterations", "1000"};
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        // The pointers reach into the strings of arguments, so they are taken only after the last
        // insertion, which could move those strings. posix_spawn wants the list to end with a null
        // pointer.
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // It reports failure by its return value and does not search PATH, so program has to be a
        // path. After a failure pid is unspecified, hence the reset to -1, which the check below
        // reads.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        // Read a byte at a time up to the newline. The parent has closed its write end by now, so
        // a server that exits without printing ends the loop too, with line empty or cut short.
        std::string line;
        char c = 0;
        while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
        ::close(pipeEnds[0]);
        const std::string prefix = "listening on ";
        if (pid < 0 || !line.starts_with(prefix)) throw std::runtime_error("the server did not start: " + line);
        baseURL = line.substr(prefix.size());
    }
    // Sends the signal, blocks until the child ends and returns the raw waitpid status, to be read
    // with WIFEXITED or WTERMSIG. It needs a positive pid, because kill takes -1 as every process
    // the caller may signal.
    int stop(int signal) {
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
    ~DevServerProcess() {
        if (pid > 0) stop(SIGKILL);
    }
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;
};

}  // namespace dovede::testing
