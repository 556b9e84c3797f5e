#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "app/platform/KeychainRefreshTokenStore.hpp"

// The machine running the tests may have no key store at all (then every call says so as
// an unavailable key store, not as a failure); either way the token must never land in a
// file.
class KeychainRefreshTokenStoreTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aTokenGoesToTheKeyStoreOrNowhere() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());

        dovede::KeychainRefreshTokenStore store;
        const std::string secret = "refresh-token-that-must-not-be-written-down";
        auto saved = store.saveRefreshToken(secret);
        auto loaded = store.loadRefreshToken();
        if (saved) {
            QVERIFY(loaded.has_value());
            QCOMPARE(loaded->value_or(""), secret);
            QVERIFY(store.deleteRefreshToken().has_value());
            QCOMPARE(store.loadRefreshToken().value_or(std::nullopt), std::nullopt);
        } else {
            // No usable key store on this machine: the session store keeps the session in
            // memory; the read says the same, never an error to show.
            const std::string sentence = saved.error().errorDescription().value_or("");
            QVERIFY2(saved.error().isKeyStoreUnavailable(), sentence.c_str());
            QVERIFY(!loaded.has_value());
            QVERIFY(loaded.error().isKeyStoreUnavailable());
        }

        // Nothing under the home folder holds the token.
        QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(QByteArray::fromStdString(secret)), qPrintable(file.fileName()));
        }
    }
};

QTEST_GUILESS_MAIN(KeychainRefreshTokenStoreTests)
#include "KeychainRefreshTokenStoreTests.moc"
