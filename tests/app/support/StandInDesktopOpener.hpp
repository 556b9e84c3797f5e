#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

// A stand-in for the desktop's `xdg-open`, first on `PATH` while it lives: it writes each
// argument it is given on a line of its own into a log, then exits with `exitCode` (0 is
// "opened"; 3 is xdg-open's "no method available", 4 its "action failed"), or with
// `neverExits` starts a program of its own and waits for it, as the desktop's opener does
// outside a full desktop while the application it started stays open. The real process-based opener runs it as it would run the desktop's.
class StandInDesktopOpener {
public:
    static constexpr int neverExits = -1;

    explicit StandInDesktopOpener(int exitCode) : savedPath_(qgetenv("PATH")) {
        setExitCode(exitCode);
        qputenv("PATH", QFile::encodeName(folder_.path()) + ":" + savedPath_);
    }
    // Ends every process a run that never exits started, so none outlives the test.
    ~StandInDesktopOpener() {
        qputenv("PATH", savedPath_);
        for (const qint64 id : processIDs()) ::kill(static_cast<pid_t>(id), SIGKILL);
    }
    StandInDesktopOpener(const StandInDesktopOpener&) = delete;
    StandInDesktopOpener& operator=(const StandInDesktopOpener&) = delete;

    void setExitCode(int exitCode) {
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray body = "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '" +
                          QFile::encodeName(log()) + "'; done\n";
        if (exitCode == neverExits) {
            // Its own id and its program's, once both run.
            body += "sleep 1000000 &\nprintf '%s\\n%s\\n' \"$$\" \"$!\" >> '" + QFile::encodeName(processLog()) +
                    "'\nwait\n";
        } else {
            body += "exit " + QByteArray::number(exitCode) + "\n";
        }
        script.write(body);
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The arguments of every run so far, in order.
    QStringList arguments() const {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The process ids of every run that never exits so far: each run's own and its program's.
    QList<qint64> processIDs() const {
        QFile file(processLog());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QList<qint64> ids;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) ids.append(line.toLongLong());
        }
        return ids;
    }

    // Whether the process is gone: never there, ended, or ended and not yet collected.
    static bool isGone(qint64 id) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly)) return true;
        // "pid (name) state …": the state follows the name's closing parenthesis.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close < 0 || close + 2 >= line.size() || line.at(close + 2) == 'Z';
    }

private:
    QString processLog() const { return folder_.filePath(QStringLiteral("processes.log")); }
    QString log() const { return folder_.filePath(QStringLiteral("arguments.log")); }

    QTemporaryDir folder_;
    QByteArray savedPath_;
};
