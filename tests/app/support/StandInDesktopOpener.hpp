#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the desktop's `xdg-open`, first on `PATH` while it lives: it writes each
// argument it is given on a line of its own into a log, then exits with `exitCode` (0 is
// "opened"; 3 is xdg-open's "no method available", 4 its "action failed"). The real
// process-based opener runs it as it would run the desktop's.
class StandInDesktopOpener {
public:
    explicit StandInDesktopOpener(int exitCode) : savedPath_(qgetenv("PATH")) {
        setExitCode(exitCode);
        qputenv("PATH", QFile::encodeName(folder_.path()) + ":" + savedPath_);
    }
    ~StandInDesktopOpener() { qputenv("PATH", savedPath_); }
    StandInDesktopOpener(const StandInDesktopOpener&) = delete;
    StandInDesktopOpener& operator=(const StandInDesktopOpener&) = delete;

    void setExitCode(int exitCode) {
        QFile script(folder_.filePath(QStringLiteral("xdg-open")));
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write("#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '" +
                     QFile::encodeName(log()) + "'; done\nexit " + QByteArray::number(exitCode) + "\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The arguments of every run so far, in order.
    QStringList arguments() const {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString log() const { return folder_.filePath(QStringLiteral("arguments.log")); }

    QTemporaryDir folder_;
    QByteArray savedPath_;
};
