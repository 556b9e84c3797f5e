#pragma once

// The built dovede-sync program as a separate process, driven line by line: each line
// written to its standard input is answered with one line before the next is sent.
// Header-only: only the tests that are given the program's path include it.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

extern char** environ;

namespace dovede::testing {

class SyncDriverProcess {
public:
    explicit SyncDriverProcess(std::string program) {
        int input[2];
        int output[2];
        if (::pipe(input) != 0) throw std::runtime_error("pipe");
        if (::pipe(output) != 0) {
            ::close(input[0]);
            ::close(input[1]);
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        char* argv[] = {program.data(), nullptr};
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        input_ = input[1];
        output_ = output[0];
        if (spawned != 0) {
            pid_ = -1;
            closeAll();
            throw std::runtime_error("the driver did not start");
        }
        // A driver that ends early must fail the test, not end it with SIGPIPE.
        ::signal(SIGPIPE, SIG_IGN);
    }
    SyncDriverProcess(const SyncDriverProcess&) = delete;
    SyncDriverProcess& operator=(const SyncDriverProcess&) = delete;
    ~SyncDriverProcess() {
        if (pid_ > 0) finish();
    }

    // Sends one line and reads the one answer line.
    std::string answerLine(const std::string& line) {
        const std::string text = line + "\n";
        for (std::size_t written = 0; written < text.size();) {
            const ssize_t n = ::write(input_, text.data() + written, text.size() - written);
            if (n <= 0) throw std::runtime_error("the driver stopped reading");
            written += static_cast<std::size_t>(n);
        }
        std::string answer;
        for (;;) {
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                answer = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                break;
            }
            char buffer[4096];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n <= 0) throw std::runtime_error("the driver ended without answering: " + line.substr(0, 40));
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
        transcript_ += answer + "\n";
        return answer;
    }
    nlohmann::json answer(const nlohmann::json& request) { return nlohmann::json::parse(answerLine(request.dump())); }

    // Closes the input, reads what is left and waits for the program; its exit status, or
    // -1 when it did not exit normally.
    int finish() {
        ::close(input_);
        input_ = -1;
        char buffer[4096];
        for (ssize_t n; (n = ::read(output_, buffer, sizeof buffer)) > 0;) pending_.append(buffer, n);
        transcript_ += pending_;
        pending_.clear();
        closeAll();
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Everything the program wrote so far.
    const std::string& transcript() const { return transcript_; }

private:
    void closeAll() {
        if (input_ >= 0) ::close(input_);
        if (output_ >= 0) ::close(output_);
        input_ = output_ = -1;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    std::string transcript_;
};

}  // namespace dovede::testing
