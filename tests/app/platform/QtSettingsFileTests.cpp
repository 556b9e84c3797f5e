// Qt's own settings file (the window's place) keeps the settings file's link rule: on a
// way another account could have laid it is neither read nor written.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>

#include <filesystem>
#include <optional>

#include "app/platform/QtSettingsFile.hpp"

using namespace dovede;

namespace qt_settings_file_tests {

namespace fs = std::filesystem;

constexpr auto key = "mainWindow/geometry";

class QtSettingsFileTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QCoreApplication::setOrganizationName("Dovede");
        QCoreApplication::setApplicationName("Dovede");
        if (qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) previousConfigHome_ = qgetenv("XDG_CONFIG_HOME");
    }
    void cleanup() {
        if (previousConfigHome_) {
            qputenv("XDG_CONFIG_HOME", *previousConfigHome_);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }

    // The configuration folder as a person may have it: a folder of her own, a link to one
    // kept in a shared folder only its entries' owners may rename (sticky, as /tmp), or a
    // link through a shared folder anyone may change (not sticky), where another account
    // could swap the folder the link leads to.
    void theFileIsUsedOnlyOnAWayNoOtherAccountCouldLay_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("used");
        QTest::newRow("own folder") << "own" << true;
        QTest::newRow("linked through a sticky shared folder") << "sticky" << true;
        QTest::newRow("linked through a shared folder anyone may change") << "open" << false;
    }
    void theFileIsUsedOnlyOnAWayNoOtherAccountCouldLay() {
        QFETCH(QString, layout);
        QFETCH(bool, used);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const fs::path root = scratch.path().toStdString();
        const fs::path home = root / "home";
        fs::create_directories(home);
        fs::path config = home / ".config";
        if (layout == "own") {
            fs::create_directories(config);
        } else {
            const fs::path shared = root / "shared";
            fs::create_directories(shared / "config");
            fs::permissions(shared, layout == "sticky" ? fs::perms::all | fs::perms::sticky_bit : fs::perms::all);
            fs::create_directory_symlink(shared / "config", config);
        }
        // What another account left there for the window to read.
        const fs::path file = config / "Dovede" / "Dovede.conf";
        fs::create_directories(file.parent_path());
        {
            QSettings planted(QString::fromStdString(file.string()), QSettings::IniFormat);
            planted.setValue(key, QByteArray("planted"));
        }
        QVERIFY(fs::exists(file));
        const QByteArray before = readAll(file);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString(config.string())));
        QCOMPARE(QtSettingsFile::path(), file);

        QCOMPARE(QtSettingsFile::mayBeUsed(), used);
        const QVariant read = QtSettingsFile::value(key);
        QtSettingsFile::setValue(key, QByteArray("mine"));
        QtSettingsFile::setAsideALinkNotFollowed();
        if (used) {
            QCOMPARE(read.toByteArray(), QByteArray("planted"));
            QCOMPARE(QtSettingsFile::value(key).toByteArray(), QByteArray("mine"));
        } else {
            QVERIFY2(!read.isValid(), "a file on a way another account could lay was read");
            QVERIFY(!QtSettingsFile::value(key).isValid());
            QCOMPARE(readAll(file), before);
            QVERIFY(fs::is_symlink(fs::symlink_status(config)));
            QCOMPARE(QDir(QString::fromStdString((config / "Dovede").string())).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"Dovede.conf"});
        }
    }

private:
    static QByteArray readAll(const fs::path& file) {
        QFile in(QString::fromStdString(file.string()));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
    }

    std::optional<QByteArray> previousConfigHome_;
};

}  // namespace qt_settings_file_tests

using qt_settings_file_tests::QtSettingsFileTests;
QTEST_MAIN(QtSettingsFileTests)
#include "QtSettingsFileTests.moc"
