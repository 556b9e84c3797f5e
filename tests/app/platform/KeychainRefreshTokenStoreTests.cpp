/*
 * Checks what the token store makes of each key store status: a value, an error that means the key
 * store is unavailable, or another error. Test and store share one fake backend, so a test sets
 * statuses or items before a call and reads items and calls after it. A store that met a refused
 * write stays unavailable, so the order of calls matters and each case builds its own store.
 */
#include <QtTest>

#include <memory>
#include <string>

#include "app/platform/KeychainRefreshTokenStore.hpp"
#include "support/FakeKeychainBackend.hpp"

using dovede::KeychainRefreshTokenStore;
using dovede::KeychainStatus;
using dovede::testing::FakeKeychainBackend;

// Registers the enum as a Qt metatype, the form in which the test table holds its column values.
// The macro specialises a template, so it stands at global scope ahead of the first use.
Q_DECLARE_METATYPE(KeychainStatus)

// The refresh-token store over a key store in memory: the desktop's own is never reached,
// whatever the machine running the tests has.
class KeychainRefreshTokenStoreTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTokenIsKeptUnderTheServiceAndAccountAndDeleted() {
        auto backend = std::make_shared<FakeKeychainBackend>();
        KeychainRefreshTokenStore store(backend);
        // The fallback tells two results apart: a failed load would give "unread", while a load
        // that worked and found no token gives nullopt.
        QCOMPARE(store.loadRefreshToken().value_or("unread"), std::nullopt);
        QVERIFY(store.saveRefreshToken("first").has_value());
        QVERIFY(store.saveRefreshToken("second").has_value());
        // Two saves leave one item, since the second replaces the first under the same service and
        // account.
        QCOMPARE(backend->items.size(), std::size_t(1));
        QCOMPARE(backend->items.at({"Dovede", "refresh_token"}), std::string("second"));
        // Here the fallback is nullopt, so a failed load and a missing token both differ from
        // "second".
        QCOMPARE(store.loadRefreshToken().value_or(std::nullopt), std::optional<std::string>("second"));
        QVERIFY(store.deleteRefreshToken().has_value());
        QVERIFY(backend->items.empty());
        // Deleting what is not there is no failure.
        QVERIFY(store.deleteRefreshToken().has_value());
    }

    // Whatever the key store answers a write with, the prompt cancelled ("status 7") among
    // it, the session cannot be kept there: unavailable, never a failure to show, and the
    // store is not asked again this run.
    void aRefusedWriteMakesTheStoreUnavailableForTheRun_data() {
        // The column name has to match the variable in QFETCH. Qt Test runs the test of the same
        // name without "_data" once for each row.
        QTest::addColumn<KeychainStatus>("status");
        QTest::newRow("prompt cancelled (other error)") << KeychainStatus::otherError;
        QTest::newRow("denied by the person") << KeychainStatus::accessDeniedByUser;
        QTest::newRow("denied") << KeychainStatus::accessDenied;
        QTest::newRow("no key store") << KeychainStatus::noBackendAvailable;
        QTest::newRow("not implemented") << KeychainStatus::notImplemented;
    }
    void aRefusedWriteMakesTheStoreUnavailableForTheRun() {
        QFETCH(KeychainStatus, status);
        auto backend = FakeKeychainBackend::refusingWrites(status);
        KeychainRefreshTokenStore store(backend);
        // Only writes are refused, so this load still works and shows that the store becomes
        // unavailable through the save.
        QCOMPARE(store.loadRefreshToken().value_or("unread"), std::nullopt);
        const auto saved = store.saveRefreshToken("token");
        QVERIFY(!saved.has_value());
        QVERIFY2(saved.error().isKeyStoreUnavailable(), saved.error().errorDescription().value_or("").c_str());
        // A copy of the calls so far, the refused write included. The save, two loads and delete
        // below must leave the backend's list equal to it.
        const auto asked = backend->calls;
        QVERIFY(!store.saveRefreshToken("rotated").has_value());
        QVERIFY(!store.loadRefreshToken().has_value());
        QVERIFY(store.loadRefreshToken().error().isKeyStoreUnavailable());
        QVERIFY(!store.deleteRefreshToken().has_value());
        QCOMPARE(backend->calls, asked);
    }

    void readsThatFailAreUnavailableAndUnreadableBytesInvalid() {
        auto backend = std::make_shared<FakeKeychainBackend>();
        backend->readStatus = KeychainStatus::otherError;
        KeychainRefreshTokenStore locked(backend);
        QVERIFY(!locked.loadRefreshToken().has_value());
        QVERIFY(locked.loadRefreshToken().error().isKeyStoreUnavailable());

        auto garbled = std::make_shared<FakeKeychainBackend>();
        // The bytes 0xff and 0xfe never occur in UTF-8, so the read itself succeeds but yields no
        // text. That is why the error is InvalidResponse and not an unavailable key store.
        garbled->items[{"Dovede", "refresh_token"}] = std::string("\xff\xfe", 2);
        KeychainRefreshTokenStore store(garbled);
        const auto loaded = store.loadRefreshToken();
        QVERIFY(!loaded.has_value());
        QVERIFY(std::holds_alternative<dovede::AuthError::InvalidResponse>(loaded.error().value));
    }

    void aFailedDeleteIsAFailureOnlyWhereTheStoreStillAnswers() {
        auto answering = std::make_shared<FakeKeychainBackend>();
        answering->removeStatus = KeychainStatus::couldNotDeleteEntry;
        // The store is a temporary; the result is held by value and outlives it.
        const auto failed = KeychainRefreshTokenStore(answering).deleteRefreshToken();
        QVERIFY(!failed.has_value());
        QCOMPARE(failed.error().errorDescription().value_or(""), std::string("Keychain delete failed with status 2."));

        auto gone = std::make_shared<FakeKeychainBackend>();
        gone->removeStatus = KeychainStatus::otherError;
        // Reads fail here as well as the delete, and the result is "unavailable" instead of a
        // delete failure with its status number. The case above leaves readStatus alone.
        gone->readStatus = KeychainStatus::otherError;
        const auto missing = KeychainRefreshTokenStore(gone).deleteRefreshToken();
        QVERIFY(!missing.has_value());
        QVERIFY(missing.error().isKeyStoreUnavailable());
    }
};

// The guiless main creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(KeychainRefreshTokenStoreTests)
#include "KeychainRefreshTokenStoreTests.moc"
