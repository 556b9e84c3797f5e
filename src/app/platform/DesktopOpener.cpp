#include "app/platform/DesktopOpener.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <utility>

namespace dovede::app {

DesktopOpener::DesktopOpener(QString program) : program_(std::move(program)) {}

void DesktopOpener::open(const QUrl& url, QObject* context, Outcome outcome) {
    QPointer<QObject> receiver(context);
    // Answered once, whichever of the process's signals comes first.
    auto answer = std::make_shared<Outcome>(std::move(outcome));
    auto tell = [receiver, answer](bool opened) {
        if (!*answer) return;
        auto told = std::exchange(*answer, Outcome());
        if (receiver) told(opened);
    };
    const QString program = QStandardPaths::findExecutable(program_);
    if (program.isEmpty()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [tell] { tell(false); });
        return;
    }
    // Not a child of the caller: closing a sheet must not kill the browser being started.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    // The address is one argument: no shell ever reads it.
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : QString::fromUtf8(url.toEncoded())});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // What the opener says on failure ("no method available") belongs in this program's log.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process, [process, tell](int exitCode, QProcess::ExitStatus status) {
        tell(status == QProcess::NormalExit && exitCode == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        tell(false);
        process->deleteLater();
    });
    process->start();
}

}  // namespace dovede::app
