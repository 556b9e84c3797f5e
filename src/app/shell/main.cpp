#include <QApplication>
#include <QLocale>
#include <memory>

#include "app/platform/JsonFileUserDefaults.hpp"
#include "app/platform/KeychainRefreshTokenStore.hpp"
#include "app/platform/QtBackgroundExecutor.hpp"
#include "app/platform/QtLogSink.hpp"
#include "app/platform/QtMainQueue.hpp"
#include "app/platform/QtScheduler.hpp"
#include "app/platform/ReduceMotionSetting.hpp"
#include "app/platform/SingleInstance.hpp"
#include "app/platform/Symbols.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/views/signin/AuthGate.hpp"
#include "core/services/AuthAPIClient.hpp"
#include "core/services/ClerkAuthProvider.hpp"
#include "core/services/ClerkFrontendAPIClient.hpp"
#include "core/services/CurlHTTPTransport.hpp"
#include "core/services/NullSoftwareUpdater.hpp"
#include "core/services/SharedWorkspaceAPIClient.hpp"
#include "core/stores/AppUpdateController.hpp"
#include "core/stores/AuthSessionStore.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/SharedWorkspaceSyncClient.hpp"
#include "core/stores/SharedEditQuitSending.hpp"
#include "core/stores/SharedEditSession.hpp"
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

    // Settings first. The account server's base URL is migrated off a leftover local
    // development address before anything reads it, so a window never starts against a
    // development server left behind in the settings.
    auto defaults = std::make_shared<dovede::app::JsonFileUserDefaults>();
    dovede::AuthSessionStore::migrateLocalDefaultAPIBaseURLIfNeeded(*defaults);

    dovede::app::QtMainQueue mainQueue;
    dovede::app::QtScheduler scheduler;
    dovede::app::QtBackgroundExecutor backgroundExecutor;

    // One HTTP transport for every server client of the process.
    auto transport = std::make_shared<dovede::CurlHTTPTransport>();

    // The workspace store: the catalog and the active project's log are read here. Its
    // workspace server client is made on the first account load, at the address the
    // accounts use, and re-pointed by later loads.
    dovede::WorkspaceStoreApplicationOptions options;
    options.sharedAPIClientFactory = [transport, &backgroundExecutor, &mainQueue](const std::string& baseURL) {
        return std::make_shared<dovede::SharedWorkspaceAPIClient>(baseURL, transport, backgroundExecutor, mainQueue);
    };
    options.separatesAgentTasks = true;
    options.agentDoneWindowStore = std::make_shared<dovede::UserDefaultsAgentDoneWindowStore>(defaults);
    // The sync client refers to the store without keeping it alive: it is attached once
    // the store exists.
    auto sharedSync = std::make_shared<dovede::SharedWorkspaceSyncClient>(
        mainQueue, dovede::SharedWorkspaceSyncClient::Hooks{}, log);
    options.sharedSync = sharedSync;
    auto store =
        dovede::WorkspaceStore::application({mainQueue, scheduler, backgroundExecutor}, std::move(options));
    sharedSync->attach(*store);

    // The session store: the identity service's one client for the process (asked only
    // when this build has its key), the account server's client on the production
    // address (the gate points it at the configured one before restoring the session),
    // and the refresh token in the desktop's key store.
    const std::string publishableKey = dovede::ClerkAuthProvider::buildPublishableKey();
    auto identityClient = std::make_shared<dovede::ClerkFrontendAPIClient>(
        transport, backgroundExecutor, mainQueue, [&scheduler] { return scheduler.now(); });
    auto authProvider = std::make_shared<dovede::ClerkAuthProvider>(identityClient, publishableKey);
    auto apiClient = std::make_shared<dovede::AuthAPIClient>(dovede::AuthSessionStore::productionAPIBaseURLString(),
                                                             transport, backgroundExecutor, mainQueue);
    dovede::AuthSessionStore authStore(apiClient, std::make_shared<dovede::KeychainRefreshTokenStore>(),
                                       authProvider, scheduler, mainQueue, log);
    std::function<std::shared_ptr<dovede::ClerkAuthProvider>()> makeCodeProvider;
    if (!publishableKey.empty()) {
        makeCodeProvider = [identityClient, publishableKey] {
            return std::make_shared<dovede::ClerkAuthProvider>(identityClient, publishableKey);
        };
    }

    // No update feed is configured yet: checks report that there is nothing newer, and
    // nothing is ever downloaded or installed by the application.
    dovede::AppUpdateController updates(
        [](dovede::SoftwareUpdateListening& listener) {
            return std::make_unique<dovede::NullSoftwareUpdater>(listener);
        },
        log);
    dovede::QuitDeferral quitDeferral(scheduler);
    // Quitting sends the unsent shared edits, waits for them at most the leave limit, and
    // keeps whatever is left for the next start.
    dovede::SharedEditQuitSending quitSending(store->sharedEditSession());
    quitDeferral.setSender(&quitSending);

    dovede::app::MainWindow window(
        {*store, updates, quitDeferral, {},
         dovede::app::MainWindow::Services::SignIn{authStore, scheduler, *defaults, makeCodeProvider}, reduceMotion});
    // The gate follows the account server's address when the settings change it.
    QObject::connect(defaults.get(), &dovede::app::JsonFileUserDefaults::changed, window.gate(),
                     [&window](const QString& key) {
                         if (key == QString::fromUtf8(dovede::AuthSessionStore::apiBaseURLDefaultsKey.data(),
                                                      dovede::AuthSessionStore::apiBaseURLDefaultsKey.size())) {
                             window.gate()->apiBaseURLStringChanged();
                         }
                     });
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
