#include "devserver/front/WorkerLine.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace dovede::devserver {

void WorkerLine::start(std::size_t workers, std::function<void(FrontJob)> serve) {
    serve_ = std::move(serve);
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    for (std::size_t i = 0; i < std::max<std::size_t>(1, workers); ++i) threads_.emplace_back([this] { work(); });
}

void WorkerLine::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobsReady_.notify_all();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
    std::lock_guard lock(mutex_);
    line_.clear();
    queued_.store(0, std::memory_order_relaxed);
}

void WorkerLine::push(const std::string& holder, const std::string& key, FrontJob job) {
    {
        std::lock_guard lock(mutex_);
        line_.push(holder, key, std::move(job));
        queued_.store(line_.size(), std::memory_order_relaxed);
    }
    jobsReady_.notify_one();
}

void WorkerLine::work() {
    while (true) {
        std::optional<HolderLine<FrontJob>::Turn> next;
        {
            std::unique_lock lock(mutex_);
            // An idle worker looks again every second even unwoken, so a notice lost
            // between a holder's share freeing and a request waiting costs a second at
            // most, never a request held for good.
            while (!stopping_ && !line_.ready()) jobsReady_.wait_for(lock, std::chrono::seconds(1));
            if (stopping_) return;
            next = line_.pop();
            queued_.store(line_.size(), std::memory_order_relaxed);
        }
        serve_(std::move(next->item));
        {
            std::lock_guard lock(mutex_);
            line_.done(next->holder, next->key);
        }
        // A request its holder's share held back may go now.
        jobsReady_.notify_one();
    }
}

}  // namespace dovede::devserver
