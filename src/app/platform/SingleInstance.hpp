#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace dovede::app {

// One running application per user and data folder. The first launch listens on a local
// socket; a later launch hands its URL (possibly empty) to it and exits. The text is only
// passed on: the receiver parses it again with the strict consent-link parser.
//
// The socket lives where only the user can enter, and each end checks that the other is
// the same user, so no one else on the machine can stand in for the application, block it
// or receive its links.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket for a data folder, as a path: "dovede-<digest of the data folder>" in the
    // user's runtime folder ($XDG_RUNTIME_DIR) when that is a private folder of this user,
    // else "instance" in the folder "run" inside the data folder. One socket per user and
    // data folder: a copy started on another data folder is a window of its own (the data
    // folder's lock already allows it).
    static QString serverNameFor(const QString& dataFolder);
    // The same with the runtime folder given (empty: none).
    static QString serverNameFor(const QString& dataFolder, const QString& runtimeFolder);

    // Whether `folder` is a real folder (not a link) owned by `user` that nobody else may
    // enter or list.
    static bool isPrivateFolder(const QString& folder, unsigned user);
    // Whether the process at the other end of the connected local socket `descriptor` runs
    // as `user`; false when that cannot be told.
    static bool peerIsUser(qintptr descriptor, unsigned user);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Sends `url` to a running instance of this user; true when one took it.
    bool forwardToRunningInstance(const QString& url, int timeoutMilliseconds = 1000) const;
    // Starts listening, making the socket's folder first when it is the data folder's own;
    // false when the name cannot be taken.
    bool listen();

Q_SIGNALS:
    void urlReceived(const QString& url);

private:
    QString serverName_;
    QLocalServer* server_ = nullptr;
};

}  // namespace dovede::app
