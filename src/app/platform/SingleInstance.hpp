#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace dovede::app {

// One running application per user. The first launch listens on a local socket named
// for the user; a later launch hands its URL (possibly empty) to it and exits. The text
// is only passed on: the receiver parses it again with the strict consent-link parser.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // "dovede-<user id>-<digest of the data folder>": one name per user and data folder, so
    // users on the same machine never meet, and a copy started on another data folder is
    // a window of its own (the data folder's lock already allows it).
    static QString serverNameFor(const QString& dataFolder);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Sends `url` to a running instance; true when one took it.
    bool forwardToRunningInstance(const QString& url, int timeoutMilliseconds = 1000) const;
    // Starts listening; false when the name cannot be taken.
    bool listen();

Q_SIGNALS:
    void urlReceived(const QString& url);

private:
    QString serverName_;
    QLocalServer* server_ = nullptr;
};

}  // namespace dovede::app
