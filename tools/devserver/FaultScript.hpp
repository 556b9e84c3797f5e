#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace dovede::devserver {

// One scripted misbehaviour for the requests whose method and path match. A fault either
// replaces the answer (a status with an error body, an empty 204, a garbled body, a
// redirect, a dropped connection) or lets the request run and then changes its event
// envelopes; a delay comes before either, and Retry-After goes with a replaced answer.
struct Fault {
    std::string method;      // "" matches every method
    std::string pathPrefix;  // matches paths that start with it
    int times = 1;           // how many matching requests it applies to
    std::chrono::milliseconds delay{0};
    std::optional<int> status;
    std::optional<std::string> code;
    std::string message = "Injected failure.";
    std::optional<std::int64_t> latestSequence;
    std::optional<std::string> retryAfter;
    bool noContent = false;
    bool garbled = false;
    bool drop = false;
    // The request runs and is stored, then the connection closes before the answer: the
    // client cannot know whether it was acted on.
    bool dropAfterHandling = false;
    std::optional<std::string> redirectTo;
    // "duplicate" repeats the first envelope of the answer, "missing" leaves it out.
    std::optional<std::string> envelopes;

    friend bool operator==(const Fault&, const Fault&) = default;
};

// The faults a test has scripted, used up in order. Only a server started for tests has
// one; nothing else can reach it.
class FaultScript {
public:
    using Sleeper = std::function<void(std::chrono::milliseconds)>;
    explicit FaultScript(Sleeper sleeper) : sleeper_(std::move(sleeper)) {}

    void add(Fault fault);
    void clear();
    // The first fault that matches, used once; nothing when none does.
    std::optional<Fault> take(const std::string& method, const std::string& path);
    void sleep(std::chrono::milliseconds delay) const { sleeper_(delay); }

    // A fault from its JSON form ({"method", "path", "times", "delay_ms", "status", "code",
    // "message", "latest_sequence", "retry_after", "no_content", "garbled", "drop",
    // "drop_after_handling", "redirect_to", "envelopes"}), or nothing when it does not read.
    static std::optional<Fault> parse(const std::string& text);
    // The event listing or append answer `body` with the fault's envelope change.
    static std::string alterEnvelopes(const std::string& body, const std::string& change);

private:
    Sleeper sleeper_;
    std::mutex mutex_;
    std::deque<Fault> faults_;
};

}  // namespace dovede::devserver
