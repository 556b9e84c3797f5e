// dovede-dev-server --port N --data DIR
//
// The development account server on 127.0.0.1. The first line on standard output is
// "listening on http://127.0.0.1:PORT"; SIGTERM or SIGINT stops it cleanly.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include "devserver/DevServer.hpp"

namespace {

int usage() {
    std::cerr << "usage: dovede-dev-server --port N --data DIR [--password-iterations N] [--test-faults]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    dovede::devserver::DevServerOptions options;
    bool haveData = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--test-faults") {
            // Lets tests script failures through "/test/faults"; never for real use.
            options.testFaults = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        if (argument == "--port") {
            try {
                options.port = std::stoi(argv[++i]);
            } catch (...) {
                return usage();
            }
            if (options.port < 0 || options.port > 65535) return usage();
        } else if (argument == "--password-iterations") {
            // Tests and benchmarks lower the cost; stored hashes keep their own count.
            try {
                options.passwordIterations = std::stoi(argv[++i]);
            } catch (...) {
                return usage();
            }
            if (options.passwordIterations < 1) return usage();
        } else if (argument == "--data") {
            options.dataFolder = argv[++i];
            haveData = true;
        } else {
            return usage();
        }
    }
    if (!haveData) return usage();

    // Every thread started from here on inherits the blocked signals; one thread waits
    // for them and stops the server, so no handler runs inside server code.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    sigaddset(&stopping, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    auto server = dovede::devserver::DevServer::open(options);
    if (!server) {
        std::cerr << "dovede-dev-server: " << server.error() << "\n";
        return 1;
    }
    std::thread watcher([&stopping, &server] {
        int received = 0;
        sigwait(&stopping, &received);
        (*server)->stop();
    });
    watcher.detach();

    std::cout << "listening on " << (*server)->baseURL() << std::endl;
    (*server)->run();
    return 0;
}
