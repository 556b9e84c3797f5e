#pragma once

// The development server in-process on a free port of 127.0.0.1, over a scratch data
// folder, with a clock the test moves. Header-only: only tests that link the server
// library include it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

#include "devserver/DevServer.hpp"
#include "support/DevServerHarness.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede::testing {

struct InProcessDevServer {
    ScratchFolder folder;
    std::atomic<std::int64_t> now{1'750'000'000};
    // Adjusts the options of every start (limits, test faults, …).
    std::function<void(devserver::DevServerOptions&)> configure;
    std::unique_ptr<devserver::DevServer> server;
    DevServerCaller caller;

    explicit InProcessDevServer(std::function<void(devserver::DevServerOptions&)> configuring = {})
        : configure(std::move(configuring)) {
        restart();
    }
    // Stops the server and starts it again on the same data folder.
    void restart() {
        server.reset();
        devserver::DevServerOptions options;
        options.dataFolder = folder / "data";
        options.passwordIterations = 1000;
        options.clock = [this] { return now.load(); };
        if (configure) configure(options);
        auto opened = devserver::DevServer::open(options);
        if (!opened) throw std::runtime_error(opened.error());
        server = std::move(*opened);
        server->start();
        caller.baseURL = server->baseURL();
    }
};

}  // namespace dovede::testing
