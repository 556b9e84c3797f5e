/*
 * Puts a time limit on a keychain backend whose calls may block. Reads, writes and removals share
 * one path: the work runs on a detached thread while the caller waits up to the bound, and gets
 * noBackendAvailable if no answer comes in time. The last call's future is kept without a lock, so
 * calls must not overlap.
 */
#include "app/platform/BoundedKeychainBackend.hpp"

#include <chrono>
#include <thread>

namespace dovede {

namespace {

bool waitOnTheClock(const std::shared_future<void>& answered, double seconds) {
    return answered.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}

bool hasAnswered(const std::shared_future<void>& answered) {
    return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

BoundedKeychainBackend::BoundedKeychainBackend(std::shared_ptr<KeychainBackend> inner, double boundSeconds, Wait wait)
    : inner_(std::move(inner)), boundSeconds_(boundSeconds), wait_(wait ? std::move(wait) : Wait(waitOnTheClock)) {}

template <typename Result>
Result BoundedKeychainBackend::call(std::function<Result(KeychainBackend&)> work, Result unanswered) {
    // While an earlier call is still stuck, new ones are turned away at once instead of piling up
    // threads. With a bound of 2 seconds and an inner call taking 5, a call at second 3 returns
    // immediately and one at second 6 runs.
    if (pending_.valid() && !hasAnswered(pending_)) return unanswered;
    // The thread owns everything it touches: it may outlive this call, and this object.
    auto result = std::make_shared<Result>(unanswered);
    auto done = std::make_shared<std::promise<void>>();
    pending_ = done->get_future().share();
    std::thread([inner = inner_, work = std::move(work), result, done] {
        *result = work(*inner);
        // Signalled only after the result is written, so a caller that sees the future ready can
        // read it without a race.
        done->set_value();
    }).detach();
    // Giving up does not cancel the work: a write reported as unanswered may still take effect
    // later. A custom wait must return true only once the future is ready.
    if (!wait_(pending_, boundSeconds_)) return unanswered;
    return *result;
}

KeychainBackend::Read BoundedKeychainBackend::read(const std::string& service, const std::string& account) {
    return call<Read>([service, account](KeychainBackend& inner) { return inner.read(service, account); },
                      Read{KeychainStatus::noBackendAvailable, {}});
}

KeychainStatus BoundedKeychainBackend::write(const std::string& service, const std::string& account,
                                             const std::string& data) {
    return call<KeychainStatus>(
        [service, account, data](KeychainBackend& inner) { return inner.write(service, account, data); },
        KeychainStatus::noBackendAvailable);
}

KeychainStatus BoundedKeychainBackend::remove(const std::string& service, const std::string& account) {
    return call<KeychainStatus>([service, account](KeychainBackend& inner) { return inner.remove(service, account); },
                                KeychainStatus::noBackendAvailable);
}

}  // namespace dovede
