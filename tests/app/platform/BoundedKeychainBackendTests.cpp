#include <QtTest>

#include <future>
#include <memory>
#include <string>

#include "app/platform/BoundedKeychainBackend.hpp"
#include "app/platform/KeychainRefreshTokenStore.hpp"
#include "support/FakeKeychainBackend.hpp"

using dovede::BoundedKeychainBackend;
using dovede::KeychainBackend;
using dovede::KeychainRefreshTokenStore;
using dovede::KeychainStatus;
using dovede::testing::FakeKeychainBackend;

namespace bounded_keychain_backend_tests {

// A key store that takes every call and answers none until the test lets it go, as a bus
// started for the key store holds its calls.
class SilentKeychainBackend final : public KeychainBackend {
public:
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();

    Read read(const std::string&, const std::string&) override {
        released.wait();
        return Read{KeychainStatus::ok, "late token"};
    }
    KeychainStatus write(const std::string&, const std::string&, const std::string&) override {
        released.wait();
        return KeychainStatus::ok;
    }
    KeychainStatus remove(const std::string&, const std::string&) override {
        released.wait();
        return KeychainStatus::ok;
    }
};

// The waits on a virtual clock: how long each was allowed, and whether the answer had
// come when it was looked at. Nothing here waits for real time.
struct VirtualWaits {
    std::vector<double> allowed;
    BoundedKeychainBackend::Wait wait() {
        return [this](const std::shared_future<void>& answered, double seconds) {
            allowed.push_back(seconds);
            return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
    }
};

}  // namespace bounded_keychain_backend_tests

using namespace bounded_keychain_backend_tests;

class BoundedKeychainBackendTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A key store that never answers is no key store after the bound: the token store
    // answers "unavailable" for the load, the save and the delete, and after the first
    // unanswered call the key store is not asked again while it still owes that answer.
    void aKeyStoreThatNeverAnswersIsNoKeyStoreWithinTheBound() {
        auto silent = std::make_shared<SilentKeychainBackend>();
        VirtualWaits waits;
        KeychainRefreshTokenStore store(std::make_shared<BoundedKeychainBackend>(silent, 3, waits.wait()));
        const auto loaded = store.loadRefreshToken();
        QVERIFY(!loaded.has_value());
        QVERIFY(loaded.error().isKeyStoreUnavailable());
        const auto saved = store.saveRefreshToken("token");
        QVERIFY(!saved.has_value());
        QVERIFY(saved.error().isKeyStoreUnavailable());
        QVERIFY(!store.deleteRefreshToken().has_value());
        // One wait of the bound in all: every call that asks the key store waits, so the
        // later calls answered at once without asking it again.
        QCOMPARE(waits.allowed, std::vector<double>({3.0}));
        silent->release.set_value();
    }

    // A key store that answers is asked as before, through the bound.
    void anAnsweringKeyStorePassesThrough() {
        auto fake = std::make_shared<FakeKeychainBackend>();
        // Waits until the call is done: the fake answers at once on its own thread.
        BoundedKeychainBackend bounded(fake, 3, [](const std::shared_future<void>& answered, double) {
            answered.wait();
            return true;
        });
        QCOMPARE(bounded.read("Dovede", "refresh_token").status, KeychainStatus::entryNotFound);
        QCOMPARE(bounded.write("Dovede", "refresh_token", "abc"), KeychainStatus::ok);
        const auto read = bounded.read("Dovede", "refresh_token");
        QCOMPARE(read.status, KeychainStatus::ok);
        QCOMPARE(read.data, std::string("abc"));
        QCOMPARE(bounded.remove("Dovede", "refresh_token"), KeychainStatus::ok);
        QCOMPARE(fake->calls, std::vector<std::string>({"read", "write", "read", "remove"}));
    }
};

QTEST_GUILESS_MAIN(BoundedKeychainBackendTests)
#include "BoundedKeychainBackendTests.moc"
