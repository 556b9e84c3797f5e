#pragma once

// dovede-agent-report run as its own process: lines handed to its standard input, its
// standard output read line by line as it comes or as JSON answers once it ended.
// Header-only, POSIX.

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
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
    // Standard output as written.
    std::string outputText;
};

// The program running with its three standard streams on pipes, in an environment without
// a desktop: nothing it does may open a browser here. Killed if still running when dropped.
class ReporterProcess {
public:
    ReporterProcess(const std::string& program, const std::vector<std::string>& arguments) {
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
        std::vector<char*> env;
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0 && std::strncmp(*entry, "WAYLAND_DISPLAY=", 16) != 0) {
                env.push_back(*entry);
            }
        }
        env.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        for (int end : {in[0], out[1], err[1]}) ::close(end);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        if (spawned != 0) {
            pid_ = -1;
            throw std::runtime_error("spawn");
        }
    }
    ~ReporterProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {in_, out_, err_}) {
            if (fd >= 0) ::close(fd);
        }
    }
    ReporterProcess(const ReporterProcess&) = delete;
    ReporterProcess& operator=(const ReporterProcess&) = delete;

    // Hands `input` to the program and closes its standard input. The input must fit the
    // pipe: nothing reads the program's output meanwhile.
    void send(const std::string& input) {
        if (::write(in_, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
            throw std::runtime_error("write");
        }
        ::close(in_);
        in_ = -1;
    }

    // The next line of standard output that starts with `prefix` (earlier ones are
    // skipped), or empty once the output ended without one.
    std::string lineStartingWith(const std::string& prefix) {
        char buffer[1024];
        while (true) {
            std::size_t at = 0;
            while ((at = outText_.find('\n')) != std::string::npos) {
                const std::string line = outText_.substr(0, at);
                outText_.erase(0, at + 1);
                if (line.starts_with(prefix)) return line;
            }
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return "";
            outText_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    // Waits for the program to end: its exit status, standard error, and the lines of
    // standard output not read yet, each as JSON.
    FinishedReporter finish() {
        if (in_ >= 0) {
            ::close(in_);
            in_ = -1;
        }
        const std::string output = outText_ + drain(out_);
        FinishedReporter finished;
        finished.errorText = drain(err_);
        finished.outputText = output;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            finished.answers.push_back(nlohmann::json::parse(line, nullptr, false));
        }
        return finished;
    }

private:
    static std::string drain(int fd) {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string outText_;
};

// Runs `program` with `arguments` and `input` on its standard input until it ends.
inline FinishedReporter runReporter(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& input) {
    ReporterProcess process(program, arguments);
    process.send(input);
    return process.finish();
}

// Writes the token to `path` with the given permissions; the path as text.
inline std::string reporterTokenFile(const std::filesystem::path& path, const std::string& token, mode_t mode) {
    std::ofstream(path) << token << "\n";
    ::chmod(path.c_str(), mode);
    return path.string();
}

}  // namespace dovede::testing
