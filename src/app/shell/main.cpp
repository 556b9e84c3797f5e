#include <QApplication>
#include <QLocale>
#include <memory>

#include "app/platform/JsonFileUserDefaults.hpp"
#include "app/platform/QtBackgroundExecutor.hpp"
#include "app/platform/QtLogSink.hpp"
#include "app/platform/QtMainQueue.hpp"
#include "app/platform/QtScheduler.hpp"
#include "app/platform/ReduceMotionSetting.hpp"
#include "app/platform/SingleInstance.hpp"
#include "app/platform/Symbols.hpp"
#include "app/shell/MainWindow.hpp"
#include "core/services/NullSoftwareUpdater.hpp"
#include "core/stores/AppUpdateController.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/UserDefaultsAgentDoneWindowStore.hpp"
#include "core/stores/WorkspaceStore.hpp"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Dovede");
    QApplication::setOrganizationName("Dovede");
    QApplication::setDesktopFileName("dovede");
    const QString url = launchURL(QApplication::arguments());

    // A second launch hands its link to the running window and leaves.
    dovede::app::SingleInstance instance(dovede::app::SingleInstance::standardServerName());
    if (instance.forwardToRunningInstance(url)) {
        return 0;
    }
    instance.listen();

    dovede::app::Symbols::installTheme();
    const auto log = dovede::app::qtLogSink();
    const bool reduceMotion = dovede::app::ReduceMotionSetting::read();
    (void)reduceMotion;  // handed to the animated views as they are built

    // Settings first. The account server's base URL is migrated off a leftover local
    // development address by the session store's start-up step, before anything reads
    // it; that store arrives with the sign-in work, and nothing here reads the URL yet.
    auto defaults = std::make_shared<dovede::app::JsonFileUserDefaults>();

    dovede::app::QtMainQueue mainQueue;
    dovede::app::QtScheduler scheduler;
    dovede::app::QtBackgroundExecutor backgroundExecutor;

    // The workspace store: the catalog and the active project's log are read here.
    dovede::WorkspaceStoreApplicationOptions options;
    options.separatesAgentTasks = true;
    options.agentDoneWindowStore = std::make_shared<dovede::UserDefaultsAgentDoneWindowStore>(defaults);
    auto store =
        dovede::WorkspaceStore::application({mainQueue, scheduler, backgroundExecutor}, std::move(options));

    // The session store and its sign-in gate come here, between the workspace store and
    // the update controller; until then the window shows the workspace directly.

    // No update feed is configured yet: checks report that there is nothing newer, and
    // nothing is ever downloaded or installed by the application.
    dovede::AppUpdateController updates(
        [](dovede::SoftwareUpdateListening& listener) {
            return std::make_unique<dovede::NullSoftwareUpdater>(listener);
        },
        log);
    dovede::QuitDeferral quitDeferral(scheduler);

    dovede::app::MainWindow window({*store, updates, quitDeferral, {}});
    QObject::connect(&instance, &dovede::app::SingleInstance::urlReceived, &window,
                     &dovede::app::MainWindow::receiveURL);
    window.show();
    updates.start();
    if (!url.isEmpty()) {
        window.receiveURL(url);
    }
    const int status = QApplication::exec();
    quitDeferral.setSender(nullptr);
    return status;
}
