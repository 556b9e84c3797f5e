#pragma once

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/KeychainBackend.hpp"

namespace dovede::testing {

// A key store in memory, standing for the desktop's: it keeps one secret per service and
// account, and answers each kind of call with a scripted status when one is set (a
// "new keyring" prompt the person cancels fails the write with `otherError` while reads
// still answer `entryNotFound`). Every call is counted, so a test sees the store was left
// alone.
class FakeKeychainBackend final : public KeychainBackend {
public:
    std::map<std::pair<std::string, std::string>, std::string> items;
    std::optional<KeychainStatus> readStatus;
    std::optional<KeychainStatus> writeStatus;
    std::optional<KeychainStatus> removeStatus;
    std::vector<std::string> calls;
    // When set, every call waits for it before answering: a key store that holds its calls.
    std::optional<std::shared_future<void>> hold;

    Read read(const std::string& service, const std::string& account) override {
        if (hold) hold->wait();
        calls.push_back("read");
        if (readStatus) return Read{*readStatus, {}};
        const auto found = items.find({service, account});
        if (found == items.end()) return Read{KeychainStatus::entryNotFound, {}};
        return Read{KeychainStatus::ok, found->second};
    }
    KeychainStatus write(const std::string& service, const std::string& account, const std::string& data) override {
        if (hold) hold->wait();
        calls.push_back("write");
        if (writeStatus) return *writeStatus;
        items[{service, account}] = data;
        return KeychainStatus::ok;
    }
    KeychainStatus remove(const std::string& service, const std::string& account) override {
        if (hold) hold->wait();
        calls.push_back("remove");
        if (removeStatus) return *removeStatus;
        return items.erase({service, account}) > 0 ? KeychainStatus::ok : KeychainStatus::entryNotFound;
    }

    // The key store of a session whose keyring does not exist yet and whose prompt to make
    // one is cancelled: reads find nothing, writes fail.
    static std::shared_ptr<FakeKeychainBackend> refusingWrites(KeychainStatus status = KeychainStatus::otherError) {
        auto backend = std::make_shared<FakeKeychainBackend>();
        backend->writeStatus = status;
        return backend;
    }
};

}  // namespace dovede::testing
