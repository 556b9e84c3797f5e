#pragma once

#include "devserver/ConnectionFrontEnd.hpp"
#include "devserver/front/EarlyAnswerText.hpp"
#include "devserver/front/FrontConnection.hpp"
#include "devserver/front/FrontJob.hpp"
#include "devserver/front/HolderLoad.hpp"
#include "devserver/front/LoopWatch.hpp"
#include "devserver/front/RequestReader.hpp"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dovede::devserver {

class RequestAdmission;

// The front end's event loop: one thread that accepts every connection (handed over by the
// accepting thread), reads its requests (`RequestReader`), writes the answers made later a
// piece at a time, keeps every connection's deadlines, rests connections told to come back
// later, and hands each whole request (or its admission) to `RequestAdmission` on its way
// to a worker. Connections come back from the workers through `handBack`.
class EventLoop final : public LoopWatch {
public:
    using Clock = std::chrono::steady_clock;

    EventLoop(const ConnectionLimits& limits, const FrontEndHooks& hooks, const RequestReader& reader,
              const EarlyAnswerText& answerText, HolderLoad& load, RequestAdmission& admission);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Starts the loop over the listening socket; false when it already runs.
    bool start(int listening);
    // Ends the loop (its connections closed); `closeDescriptors` then lets go of its descriptors, once
    // nothing may wake it any more.
    bool stop();
    void closeDescriptors();

    // A socket just accepted: counted, or refused when too many are open, then watched.
    void adopt(int socket);
    // Gives a connection to the event loop, from the accepting thread or a worker, in the
    // phase it is in.
    void handBack(std::unique_ptr<FrontConnection> connection);

    void watchForHangUp(int fd) override;
    void unwatch(int fd) override;
    void wake() override;

private:
    Clock::time_point now() const { return frontNow(hooks_); }
    void run();
    int waitMilliseconds() const;
    void takeArrivals();
    void makeRoomForNewcomers();
    void wakeRested();
    void watch(std::unique_ptr<FrontConnection> connection);
    void attend(FrontConnection& connection);
    void pump(FrontConnection& connection);
    void close(FrontConnection& connection);
    void left(int fd);
    void expire();
    std::vector<int> lateConnections(Clock::time_point reached) const;
    void receive(FrontConnection& connection);
    static void setAnswerDeadline(FrontConnection& connection);
    void startAnswerWindow(FrontConnection& connection) const;
    void resumeAnswerWindow(FrontConnection& connection) const;
    void advance(FrontConnection& connection);
    void dispatchAdmission(FrontConnection& connection);
    void holdOrEnqueue(FrontConnection& connection, FrontJob job);
    std::unique_ptr<FrontConnection> takeOff(FrontConnection& connection);
    void enqueue(FrontConnection& connection, FrontJob job);

    const ConnectionLimits& limits_;
    const FrontEndHooks& hooks_;
    const RequestReader& reader_;
    const EarlyAnswerText& answerText_;
    HolderLoad& load_;
    RequestAdmission& admission_;

    // Guards the hand-over list and the running flags.
    std::mutex mutex_;
    std::vector<std::unique_ptr<FrontConnection>> arrivals_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;

    // The loop's own.
    int epoll_ = -1;
    int wake_ = -1;
    std::unordered_map<int, std::unique_ptr<FrontConnection>> connections_;
    // Connections resting after their answer (`restConnectionAfterAnswer`), by socket:
    // watched only for their client hanging up.
    std::unordered_map<int, std::unique_ptr<FrontConnection>> resting_;
    // Connections of no account, oldest first (see `makeRoomForNewcomers`), by arrival and
    // socket; entries of those gone or claimed since stay until they come to the front.
    std::deque<std::pair<std::uint64_t, int>> unclaimedOrder_;
    // Connections accepted so far, numbering them (the accepting thread's own).
    std::uint64_t accepted_ = 0;
};

}  // namespace dovede::devserver
