#pragma once

#include <functional>
#include <future>
#include <memory>

#include "app/platform/KeychainBackend.hpp"

namespace dovede {

// A key store asked with a time limit. A desktop without a session bus of its own can
// start one for the key store and then hold each call until the bus gives up, well past
// the point where the person is waiting on the sign-in spinner. Each call runs on a
// thread of its own and is waited for `boundSeconds` at most; one that has not answered
// by then counts as no key store (`noBackendAvailable`), and while it still has not
// answered every later call does too, at once, without asking again.
class BoundedKeychainBackend final : public KeychainBackend {
public:
    // Waits for `answered` up to `seconds`; true when it came. Tests give a wait on a
    // virtual clock.
    using Wait = std::function<bool(const std::shared_future<void>& answered, double seconds)>;
    static constexpr double defaultBoundSeconds = 3;

    BoundedKeychainBackend(std::shared_ptr<KeychainBackend> inner, double boundSeconds = defaultBoundSeconds,
                           Wait wait = {});

    Read read(const std::string& service, const std::string& account) override;
    KeychainStatus write(const std::string& service, const std::string& account, const std::string& data) override;
    KeychainStatus remove(const std::string& service, const std::string& account) override;

private:
    template <typename Result>
    Result call(std::function<Result(KeychainBackend&)> work, Result unanswered);

    std::shared_ptr<KeychainBackend> inner_;
    double boundSeconds_;
    Wait wait_;
    // The last call's answer, kept to know whether the key store still owes one.
    std::shared_future<void> pending_;
};

}  // namespace dovede
