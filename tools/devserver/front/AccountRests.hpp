#pragma once

#include "devserver/ConnectionFrontEnd.hpp"
#include "devserver/bodies/KeyedTextHash.hpp"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// When each account's requests of a kind (its method and path) may be read again, after
// one of them was told to come back later (`restConnectionAfterAnswer`): written by the
// workers, read by the event loop.
class AccountRests {
public:
    using Clock = std::chrono::steady_clock;

    // The end of the rest the holder's requests like `head` are under, if any.
    std::optional<Clock::time_point> until(const std::string& holder, const RequestHead& head, Clock::time_point now);
    // A request of the holder was told to come back after `rest`: its likes wait until then.
    void rest(const std::string& holder, const RequestHead& head, std::chrono::milliseconds rest, Clock::time_point now);

private:
    static std::string keyOf(const std::string& holder, const RequestHead& head);

    std::mutex mutex_;
    // By account, method and path: the path is the client's text.
    std::unordered_map<std::string, Clock::time_point, KeyedTextHash> rests_;
};

}  // namespace dovede::devserver
