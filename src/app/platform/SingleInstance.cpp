#include "app/platform/SingleInstance.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>
#include <unistd.h>

namespace dovede::app {

namespace {
// A consent link is short; anything longer than this is not one and is not read further.
constexpr qint64 maximumMessageBytes = 4096;
}  // namespace

QString SingleInstance::serverNameFor(const QString& dataFolder) {
    // The same folder however it is spelled: absolute, without "." or "..", links resolved
    // when it exists.
    QString folder = QDir(dataFolder).canonicalPath();
    if (folder.isEmpty()) folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QString("dovede-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::forwardToRunningInstance(const QString& url, int timeoutMilliseconds) const {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(timeoutMilliseconds)) {
        return false;
    }
    socket.write(url.toUtf8().left(maximumMessageBytes));
    socket.write("\n");
    socket.flush();
    socket.waitForBytesWritten(timeoutMilliseconds);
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
    if (!server_->listen(serverName_)) {
        // A socket file left by a crashed instance: nobody answered on it, so take it over.
        QLocalServer::removeServer(serverName_);
        if (!server_->listen(serverName_)) {
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
                buffer->append(socket->read(maximumMessageBytes + 1 - buffer->size()));
                if (buffer->size() > maximumMessageBytes) {
                    socket->abort();
                }
            });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
                buffer->append(socket->read(maximumMessageBytes + 1 - buffer->size()));
                if (buffer->size() <= maximumMessageBytes) {
                    Q_EMIT urlReceived(QString::fromUtf8(buffer->trimmed()));
                }
                socket->deleteLater();
            });
        }
    });
    return true;
}

}  // namespace dovede::app
