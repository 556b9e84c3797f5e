#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/platform/JsonFileUserDefaults.hpp"
#include "app/platform/SingleInstance.hpp"

using namespace dovede;

namespace single_instance_tests {

constexpr auto consentLink = "dovede://connect/0F5D1D27-8E5B-4F3B-9D5C-6E1A2B3C4D5E";
// An account that is not the test's.
constexpr uid_t stranger = 65534;

unsigned modeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return 07777 + 1;
    return status.st_mode & 07777;
}

// A socket file at `path` that nobody listens on, as a crashed instance leaves it.
bool leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Another user listening at `path`: a child process that takes the stranger's user id,
// listens and waits until it is told to go (its pipe closes). Only root can be another user.
struct StrangerListener {
    pid_t child = -1;
    int release[2] = {-1, -1};

    bool start(const QString& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return false;
        const QByteArray name = QFile::encodeName(path);
        child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            if (::setgid(stranger) != 0 || ::setuid(stranger) != 0) ::_exit(1);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, name.constData(), std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) ::_exit(1);
            ::chmod(name.constData(), 0777);
            char byte = 'r';
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            // Blocks until the test closes its end.
            const ssize_t released = ::read(release[0], &byte, 1);
            ::_exit(released < 0 ? 1 : 0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        return started;
    }

    ~StrangerListener() {
        if (release[1] >= 0) ::close(release[1]);
        if (child > 0) ::waitpid(child, nullptr, 0);
    }
};

}  // namespace single_instance_tests

using namespace single_instance_tests;

class SingleInstanceTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The socket is in the user's runtime folder only when that folder is the user's alone;
    // otherwise in a folder of the data folder's own.
    void theSocketLivesWhereOnlyTheUserCanEnter() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("data"));
        QVERIFY(QDir(root.path()).mkpath("private"));
        QVERIFY(QDir(root.path()).mkpath("shared"));
        QVERIFY(QFile::setPermissions(root.path() + "/private", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(::chmod(QFile::encodeName(root.path() + "/shared").constData(), 01777) == 0);
        QVERIFY(QFile::link(root.path() + "/private", root.path() + "/linked"));
        const QString data = root.path() + "/data";
        const QString fallback = data + "/run/instance";
        struct Case {
            const char* name;
            QString runtime;
            QString expectedFolder;
        };
        const Case cases[] = {
            {"no runtime folder", QString(), data + "/run"},
            {"a private runtime folder", root.path() + "/private", root.path() + "/private"},
            {"a folder others may enter", root.path() + "/shared", data + "/run"},
            {"a link to a private folder", root.path() + "/linked", data + "/run"},
            {"a relative path", "private", data + "/run"},
            {"a missing folder", root.path() + "/absent", data + "/run"},
        };
        for (const auto& c : cases) {
            const QString name = app::SingleInstance::serverNameFor(data, c.runtime);
            QVERIFY2(QFileInfo(name).absolutePath() == c.expectedFolder, qPrintable(QString(c.name) + ": " + name));
        }
        QCOMPARE(app::SingleInstance::serverNameFor(data, QString()), fallback);
        // One socket per data folder, however it is spelled.
        const QString inPrivate = app::SingleInstance::serverNameFor(data, root.path() + "/private");
        QCOMPARE(app::SingleInstance::serverNameFor(data + "/../data/", root.path() + "/private"), inPrivate);
        QVERIFY(app::SingleInstance::serverNameFor(root.path() + "/shared", root.path() + "/private") != inPrivate);
    }

    // The peer check answers from the socket's credentials: the same user passes, another
    // user id, a descriptor that is no socket and none at all do not.
    void thePeerCheckTakesOnlyTheSameUser() {
        int pair[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
        QVERIFY(app::SingleInstance::peerIsUser(pair[0], ::getuid()));
        QVERIFY(!app::SingleInstance::peerIsUser(pair[0], ::getuid() + 1));
        ::close(pair[0]);
        ::close(pair[1]);
        int pipeEnds[2];
        QVERIFY(::pipe(pipeEnds) == 0);
        QVERIFY(!app::SingleInstance::peerIsUser(pipeEnds[0], ::getuid()));
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        QVERIFY(!app::SingleInstance::peerIsUser(-1, ::getuid()));
    }

    // Without a runtime folder the socket's folder is made 0700 inside the data folder (a
    // looser one tightened), a stale socket of the user's own is taken over, and a link
    // still arrives whole.
    void theDataFoldersSocketIsPrivateAndAStaleOneIsTakenOver() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString data = root.path() + "/data";
        const QString name = app::SingleInstance::serverNameFor(data, QString());
        {
            app::SingleInstance first(name);
            QVERIFY(first.listen());
            QCOMPARE(modeOf(data + "/run"), 0700u);
        }
        QVERIFY(::chmod(QFile::encodeName(data + "/run").constData(), 0755) == 0);
        QFile::remove(name);
        QVERIFY(leaveStaleSocket(name));

        app::SingleInstance running(name);
        QVERIFY(running.listen());
        QCOMPARE(modeOf(data + "/run"), 0700u);
        QSignalSpy received(&running, &app::SingleInstance::urlReceived);
        QVERIFY(app::SingleInstance(name).forwardToRunningInstance(consentLink));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QString(consentLink));
    }

    // A listener that another user put at the socket's name gets no link and does not make
    // the launch give up as if the application ran.
    void aSocketOfAnotherUserIsRefused() {
        if (::getuid() != 0) QSKIP("only root can act as another user");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
        const QString name = root.path() + "/squatted";
        StrangerListener squatter;
        QVERIFY(squatter.start(name));
        QVERIFY(!app::SingleInstance(name).forwardToRunningInstance(consentLink));

        // The launch then listens itself, in the squatter's place, and links reach it alone.
        app::SingleInstance ours(name);
        QVERIFY(ours.listen());
        QSignalSpy received(&ours, &app::SingleInstance::urlReceived);
        QVERIFY(app::SingleInstance(name).forwardToRunningInstance(consentLink));
        QTRY_COMPARE(received.count(), 1);
    }

    // A message longer than any link is not sent at all, and the next one arrives alone.
    void anOverlongMessageIsNotSent() {
        const QString name = "dovede-test-" + QString::number(::getpid()) + "-overlong";
        app::SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &app::SingleInstance::urlReceived);
        QVERIFY(!app::SingleInstance(name).forwardToRunningInstance(QString(5000, 'a')));

        // Sent by someone else, it is cut off once it passes the bound: nothing is delivered
        // and nothing more is read (no read warnings on the dropped connection).
        QTest::failOnWarning(QRegularExpression(".*"));
        QLocalSocket raw;
        raw.connectToServer(name);
        QVERIFY(raw.waitForConnected(1000));
        raw.write(QByteArray(5000, 'a'));
        raw.flush();
        QTRY_COMPARE(raw.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.count(), 0);

        QVERIFY(app::SingleInstance(name).forwardToRunningInstance(consentLink));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QString(consentLink));
    }

    // Settings are the user's alone: a new file 0600 in a 0700 folder, an older looser one
    // tightened when it is read.
    void settingsAreWrittenPrivately() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString folder = root.path() + "/config/Dovede";
        const mode_t previous = ::umask(0);
        {
            app::JsonFileUserDefaults defaults(folder);
            defaults.setBool("dovede.celebrateDoneClearEnabled", false);
            QCOMPARE(defaults.lastWriteError(), QString());
        }
        ::umask(previous);
        const QString file = QDir(folder).filePath(app::JsonFileUserDefaults::fileName);
        QCOMPARE(modeOf(folder), 0700u);
        QCOMPARE(modeOf(file), 0600u);

        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        app::JsonFileUserDefaults reread(folder);
        QCOMPARE(reread.boolean("dovede.celebrateDoneClearEnabled"), std::optional<bool>(false));
        QCOMPARE(modeOf(folder), 0700u);
        QCOMPARE(modeOf(file), 0600u);
    }
};

QTEST_MAIN(SingleInstanceTests)
#include "SingleInstanceTests.moc"
