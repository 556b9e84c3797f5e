#include "app/platform/SingleInstance.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/support/files/PlatformFiles.hpp"

namespace dovede::app {

namespace {

// A consent link is short; anything longer than this is not one and is not read further.
constexpr qint64 maximumMessageBytes = 4096;

// The socket's folder inside the data folder, used when there is no private runtime folder.
constexpr auto socketFolderName = "run";
constexpr auto socketFileName = "instance";

// The data folder however it is spelled: absolute, without "." or "..", links resolved when
// it exists.
QString canonicalFolder(const QString& dataFolder) {
    QString folder = QDir(dataFolder).canonicalPath();
    if (folder.isEmpty()) folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    return folder;
}

// Makes the socket's folder, or takes the one there: it must end up a real folder of this
// user's that only this user may enter.
bool preparePrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (!PlatformFiles::createFolder(path.toStdString())) return false;
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
        return false;
    }
    if ((status.st_mode & 077) != 0 && ::chmod(path.constData(), S_IRWXU) != 0) return false;
    return true;
}

// Whether the socket file at `path` is this user's own (a stale one a crash left behind).
bool isOwnSocket(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
    return S_ISSOCK(status.st_mode) && status.st_uid == ::getuid();
}

}  // namespace

QString SingleInstance::serverNameFor(const QString& dataFolder) {
    return serverNameFor(dataFolder, qEnvironmentVariable("XDG_RUNTIME_DIR"));
}

QString SingleInstance::serverNameFor(const QString& dataFolder, const QString& runtimeFolder) {
    const QString folder = canonicalFolder(dataFolder);
    if (!runtimeFolder.isEmpty() && QDir::isAbsolutePath(runtimeFolder) && isPrivateFolder(runtimeFolder, ::getuid())) {
        const QByteArray digest =
            QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
        return QDir(QDir::cleanPath(runtimeFolder)).filePath("dovede-" + QString::fromLatin1(digest));
    }
    return QDir(folder).filePath(QString::fromLatin1(socketFolderName) + '/' + QString::fromLatin1(socketFileName));
}

bool SingleInstance::isPrivateFolder(const QString& folder, unsigned user) {
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == user && (status.st_mode & 077) == 0;
}

bool SingleInstance::peerIsUser(qintptr descriptor, unsigned user) {
    if (descriptor < 0) return false;
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return false;
    }
    return credentials.uid == user;
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::forwardToRunningInstance(const QString& url, int timeoutMilliseconds) const {
    // Only a message the receiver could take is sent, whole; the launch sends nothing but a
    // consent link, which is far shorter.
    const QByteArray message = url.toUtf8();
    if (message.size() > maximumMessageBytes) return false;
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMilliseconds)) {
        return false;
    }
    // Whoever listens there must be this user: a link is never handed to anyone else.
    if (!peerIsUser(socket.socketDescriptor(), ::getuid())) {
        socket.abort();
        return false;
    }
    socket.write(message);
    socket.write("\n");
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(timeoutMilliseconds)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(timeoutMilliseconds);
    }
    return true;
}

bool SingleInstance::listen() {
    server_ = new QLocalServer(this);
    // Only this user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QFileInfo socket(serverName_);
    if (socket.isAbsolute() && !preparePrivateFolder(socket.absolutePath())) return false;
    if (!server_->listen(serverName_)) {
        // A socket file left by a crashed instance of this user: nobody answered on it, so
        // take it over. Anyone else's is left alone, and this launch runs without it.
        if (socket.isAbsolute() && !isOwnSocket(serverName_)) return false;
        QLocalServer::removeServer(serverName_);
        if (!server_->listen(serverName_)) {
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            if (!peerIsUser(socket->socketDescriptor(), ::getuid())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // Once the message is too long the connection is dropped, and nothing more is
            // read from it.
            auto buffer = std::make_shared<QByteArray>();
            auto refused = std::make_shared<bool>(false);
            const auto readAvailable = [socket, buffer, refused] {
                if (*refused) return;
                buffer->append(socket->read(maximumMessageBytes + 1 - buffer->size()));
                if (buffer->size() > maximumMessageBytes) {
                    *refused = true;
                    socket->abort();
                }
            };
            connect(socket, &QLocalSocket::readyRead, socket, readAvailable);
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer, refused, readAvailable] {
                if (socket->isOpen()) readAvailable();
                if (!*refused) Q_EMIT urlReceived(QString::fromUtf8(buffer->trimmed()));
                socket->deleteLater();
            });
            // A message that arrived with the connection is read at once.
            if (socket->bytesAvailable() > 0) readAvailable();
        }
    });
    return true;
}

}  // namespace dovede::app
