#pragma once

// dovede-agent-report run as its own process: the lines handed to its standard
// input, its answers read back one JSON value a line. Header-only, POSIX.

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace dovede::testing {

struct FinishedReporter {
    int exitCode = -1;
    std::vector<nlohmann::json> answers;
    std::string errorText;
};

// Runs `program` with `arguments` and `input` on its standard input until it
// ends.
inline FinishedReporter runReporter(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& input) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (int end : {in[1], out[0], err[0]}) posix_spawn_file_actions_addclose(&actions, end);
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    for (int end : {in[0], out[1], err[1]}) ::close(end);
    if (spawned != 0) throw std::runtime_error("spawn");
    // The input is small enough for the pipe; the tool reads it all before it
    // ends.
    if (::write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        throw std::runtime_error("write");
    }
    ::close(in[1]);
    auto drain = [](int fd) {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return text;
    };
    const std::string output = drain(out[0]);
    FinishedReporter finished;
    finished.errorText = drain(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        finished.answers.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return finished;
}

// Writes the token to `path` with the given permissions; the path as text.
inline std::string reporterTokenFile(const std::filesystem::path& path, const std::string& token, mode_t mode) {
    std::ofstream(path) << token << "\n";
    ::chmod(path.c_str(), mode);
    return path.string();
}

}  // namespace dovede::testing
