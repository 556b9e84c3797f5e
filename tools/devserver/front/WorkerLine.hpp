#pragma once

#include "devserver/front/FrontJob.hpp"
#include "devserver/front/HolderLine.hpp"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dovede::devserver {

// The front end's worker threads and the line of requests waiting for one (`HolderLine`:
// round robin by holder, one holder's taking at most `perHolder` workers at once, and
// within a holder one key's at most `perKey`).
class WorkerLine {
public:
    WorkerLine(std::size_t perHolder, std::size_t perKey) : line_(perHolder, perKey) {}
    WorkerLine(const WorkerLine&) = delete;
    WorkerLine& operator=(const WorkerLine&) = delete;
    ~WorkerLine() { stop(); }

    // Starts `workers` threads, each serving a job at a time with `serve`.
    void start(std::size_t workers, std::function<void(FrontJob)> serve);
    // Stops the threads once their jobs are served, and drops the jobs still waiting.
    void stop();
    // Puts the job in the line for a worker.
    void push(const std::string& holder, const std::string& key, FrontJob job);
    // How many jobs wait for a worker; read without the lock by workers deciding whether to
    // wait for their connection's next request.
    std::size_t waiting() const { return queued_.load(std::memory_order_relaxed); }

private:
    void work();

    std::function<void(FrontJob)> serve_;
    std::mutex mutex_;
    std::condition_variable jobsReady_;
    HolderLine<FrontJob> line_;
    std::atomic<std::size_t> queued_{0};
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dovede::devserver
