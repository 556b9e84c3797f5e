#include <QApplication>
#include <QLocale>
#include <memory>
#include <string>

#include <cstdio>

#include "app/platform/QtLogSink.hpp"
#include "app/platform/QtSettingsFile.hpp"
#include "app/platform/ReduceMotionSetting.hpp"
#include "app/platform/SingleInstance.hpp"
#include "app/platform/TerminationSignal.hpp"
#include "app/platform/Symbols.hpp"
#include "app/shell/ApplicationLaunch.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/projections/shell/ConsentLinkPolicy.hpp"
#include "core/support/files/DataFolderPermissions.hpp"
#include "core/support/files/LargeBlocks.hpp"
#include "core/support/files/WorkspaceAccountPaths.hpp"

namespace {

// The URL a launch was given, if any: the desktop passes a consent link as the one
// argument.
QString launchURL(const QStringList& arguments) {
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        if (!arguments[index].startsWith('-')) {
            return arguments[index];
        }
    }
    return {};
}

// The data folder this run works in; its lock and the single-instance guard both belong
// to it.
QString dataFolderPath() {
    auto paths = dovede::WorkspaceAccountPaths::live();
    if (!paths) return QString();
    return QString::fromStdString(paths->applicationSupportDirectory.string());
}

}  // namespace

int main(int argc, char** argv) {
    // Large blocks go back to the system when freed, so a large file read at start leaves
    // only what was kept of it resident.
    dovede::LargeBlocks::keepMapped();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Dovede");
    QApplication::setOrganizationName("Dovede");
    QApplication::setDesktopFileName("dovede");
    const QString url = launchURL(QApplication::arguments());

    // A second launch on the same data folder hands its link to the running window and
    // leaves, saying so; another data folder is a window of its own. Only a consent link is
    // handed over; anything else is named as what it is.
    const QString dataFolder = dataFolderPath();
    // A data folder from an older version, or made under a looser umask, becomes the user's
    // alone before anything else lands in it.
    if (!dataFolder.isEmpty()) dovede::DataFolderPermissions::tighten(dataFolder.toStdString());
    dovede::app::SingleInstance instance(dovede::app::SingleInstance::serverNameFor(dataFolder));
    const std::string argument = url.toStdString();
    if (instance.forwardToRunningInstance(QString::fromStdString(dovede::ConsentLinkPolicy::handedOver(argument)))) {
        std::printf("%s\n", dovede::ConsentLinkPolicy::alreadyRunningSentence(dataFolder.toStdString(), argument).c_str());
        return 0;
    }
    instance.listen();
    // The window's place is kept in Qt's own settings file, beside the settings.
    dovede::app::QtSettingsFile::setAsideALinkNotFollowed();

    dovede::app::Symbols::installTheme();
    dovede::app::ApplicationLaunch launch(
        {{}, dovede::app::qtLogSink(), dovede::app::ReduceMotionSetting::read(), {}, true});
    QObject::connect(&instance, &dovede::app::SingleInstance::urlReceived, &launch.window(),
                     &dovede::app::MainWindow::receiveURL);
    // Asked to end by the system or the session, by the terminal that started it closing or
    // by Ctrl+C in it, the application quits as the person's quit does: what was typed is
    // written before the process ends.
    dovede::app::TerminationSignal termination;
    QObject::connect(&termination, &dovede::app::TerminationSignal::received, &launch.window(),
                     &dovede::app::MainWindow::requestQuit);
    launch.start(url);
    return QApplication::exec();
}
