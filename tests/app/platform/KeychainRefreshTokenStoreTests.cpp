#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "app/platform/KeychainRefreshTokenStore.hpp"

// The machine running the tests may have no key store at all; either way the token must
// never land in a file.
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
            const std::string sentence = saved.error().errorDescription().value_or("");
            QVERIFY2(sentence.starts_with("Keychain save failed with status "), sentence.c_str());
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
