#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace dovede::bench {

// The development server as a process of its own (`dovede-dev-server`, or the build named
// by DOVEDE_DEV_SERVER, to compare two in turn), on a free loopback port with its data in a
// fresh folder, so what it holds is its own. New passwords are hashed with
// `passwordIterations` rounds: few, unless a mix measures what password checks cost.
class DevServerProcess {
public:
    explicit DevServerProcess(const std::string& name, int passwordIterations = 1000) {
        folder_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        int output[2];
        if (::pipe(output) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const char* const chosen = std::getenv("DOVEDE_DEV_SERVER");
        std::string program = chosen && *chosen ? chosen : DOVEDE_DEV_SERVER_PROGRAM;
        std::vector<std::string> arguments = {program, "--port", "0", "--data", folder_.string(),
                                              "--password-iterations", std::to_string(passwordIterations)};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("the server did not start");
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        std::string line;
        char byte = 0;
        while (::read(output[0], &byte, 1) == 1 && byte != '\n') line += byte;
        ::close(output[0]);
        const auto colon = line.rfind(':');
        if (!line.starts_with("listening on ") || colon == std::string::npos) throw std::runtime_error("no address: " + line);
        port_ = std::stoi(line.substr(colon + 1));
    }
    ~DevServerProcess() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        std::filesystem::remove_all(folder_);
    }
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    int port() const { return port_; }
    // A field of /proc/PID/status in MiB ("VmRSS", "VmHWM").
    double mebibytes(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) / 1024.0;
        }
        return 0;
    }
    // Starts the peak (VmHWM) again from the present resident size.
    void resetPeak() const { std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5"; }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A socket connected to the server's port (blocking, each wait given up after `patience`
// seconds); -1 when the connection failed.
inline int connectedSocket(int port, int patience = 30) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval wait{patience, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends one request that asks the server to close the connection after its answer: a JSON
// body when `body` is not empty, a bearer token when `token` is not.
inline void sendOneShotRequest(int fd, const std::string& method, const std::string& path, std::string_view body,
                               const std::string& token) {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (!body.empty()) {
        request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    }
    if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
    request += "\r\n";
    for (std::string_view part : {std::string_view(request), body}) {
        while (!part.empty()) {
            const ssize_t sent = ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
            if (sent <= 0) break;
            part.remove_prefix(static_cast<std::size_t>(sent));
        }
    }
}

struct OneShotAnswer {
    int status = -1;
    int retryAfter = 0;
    std::string body;
};

// One request on a connection of its own, closed after the answer, as one-shot HTTP
// clients send.
inline OneShotAnswer exchangeOnce(int port, const std::string& method, const std::string& path, std::string_view body,
                                  const std::string& token) {
    OneShotAnswer answer;
    const int fd = connectedSocket(port);
    if (fd < 0) return answer;
    sendOneShotRequest(fd, method, path, body, token);
    std::string got;
    std::vector<char> chunk(64 * 1024);
    ssize_t count = 0;
    while ((count = ::recv(fd, chunk.data(), chunk.size(), 0)) > 0) got.append(chunk.data(), static_cast<std::size_t>(count));
    ::close(fd);
    const auto end = got.find("\r\n\r\n");
    if (end == std::string::npos || !got.starts_with("HTTP/1.1 ") || got.size() < 12) return answer;
    answer.status = std::stoi(got.substr(9, 3));
    if (const auto retry = got.find("\r\nRetry-After: "); retry != std::string::npos && retry < end) {
        answer.retryAfter = std::stoi(got.substr(retry + 15));
    }
    answer.body = got.substr(end + 4);
    return answer;
}

}  // namespace dovede::bench
