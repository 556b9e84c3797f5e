#include "app/shell/ApplicationLaunch.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QThreadPool>

#include "app/platform/JsonFileUserDefaults.hpp"
#include "app/platform/KeychainRefreshTokenStore.hpp"
#include "app/platform/QtBackgroundExecutor.hpp"
#include "app/platform/QtMainQueue.hpp"
#include "app/platform/QtScheduler.hpp"
#include "app/shell/ApplicationIcon.hpp"
#include "app/shell/MainWindow.hpp"
#include "app/kit/DovedeTooltipBubble.hpp"
#include "app/shell/AuthGate.hpp"
#include "core/services/auth/AuthAPIClient.hpp"
#include "core/services/auth/ClerkAuthProvider.hpp"
#include "core/services/auth/ClerkFrontendAPIClient.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/updates/NullSoftwareUpdater.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/services/worldmodel/WorldModelIngestionClient.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/stores/worldmodel/QuitSendingWithWorldModelExport.hpp"
#include "core/sync/SharedEditQuitSending.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/stores/agents/UserDefaultsAgentDoneWindowStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreApplication.hpp"

namespace dovede::app {

ApplicationLaunch::ApplicationLaunch(Options options)
    : defaults_(std::make_shared<JsonFileUserDefaults>()),
      mainQueue_(std::make_unique<QtMainQueue>()),
      scheduler_(std::make_unique<QtScheduler>()),
      backgroundExecutor_(std::make_unique<QtBackgroundExecutor>()),
      // One HTTP transport for every server client of the process.
      transport_(std::make_shared<CurlHTTPTransport>()) {
    DovedeTooltipBubble::styleApplicationTooltips();
    QApplication::setWindowIcon(applicationIcon());
    // Settings first. The account server's base URL is migrated off a leftover local
    // development address before anything reads it, so a window never starts against a
    // development server left behind in the settings.
    AuthSessionStore::migrateLocalDefaultAPIBaseURLIfNeeded(*defaults_);

    // The workspace store: the catalog and the active project's log are read on the thread
    // pool, so that the window appears (with its spinner) before a large log is read, as it
    // does after a sign-in. Its workspace server client is made on the first account load,
    // at the address the accounts use, and re-pointed by later loads.
    WorkspaceStoreApplicationOptions storeOptions;
    storeOptions.separatesAgentTasks = true;
    storeOptions.readsDataFolderInBackground = true;
    storeOptions.agentDoneWindowStore = std::make_shared<UserDefaultsAgentDoneWindowStore>(defaults_);
    storeOptions.sharedAPIClientFactory = [transport = transport_, executor = backgroundExecutor_.get(),
                                           queue = mainQueue_.get()](const std::string& baseURL) {
        return std::make_shared<SharedWorkspaceAPIClient>(baseURL, transport, *executor, *queue);
    };
    storeOptions.worldModelIngestionClientFactory = [transport = transport_, executor = backgroundExecutor_.get(),
                                                     queue = mainQueue_.get()](const std::string& baseURL) {
        return std::make_shared<WorldModelIngestionClient>(baseURL, transport, *executor, *queue);
    };
    // The sync client refers to the store without keeping it alive: it is attached once the
    // store exists.
    auto sharedSync =
        std::make_shared<SharedWorkspaceSyncClient>(*mainQueue_, SharedWorkspaceSyncClient::Hooks{}, options.log);
    storeOptions.sharedSync = sharedSync;
    store_ = makeApplicationWorkspaceStore({*mainQueue_, *scheduler_, *backgroundExecutor_}, std::move(storeOptions));
    sharedSync->attach(sharedSyncPorts(*store_));
    store_->attachments().setLogSink(options.log);

    // The session store: the identity service's one client for the process (asked only
    // when this build has its key), the account server's client on the production
    // address (the gate points it at the configured one before restoring the session),
    // and the refresh token in the key store.
    const std::string publishableKey = ClerkAuthProvider::buildPublishableKey();
    auto identityClient = std::make_shared<ClerkFrontendAPIClient>(
        transport_, *backgroundExecutor_, *mainQueue_, [scheduler = scheduler_.get()] { return scheduler->now(); });
    auto authProvider = std::make_shared<ClerkAuthProvider>(identityClient, publishableKey);
    auto apiClient = std::make_shared<AuthAPIClient>(AuthSessionStore::productionAPIBaseURLString(), transport_,
                                                     *backgroundExecutor_, *mainQueue_);
    std::shared_ptr<AuthRefreshTokenStoring> keyStore =
        options.keyStore ? options.keyStore : std::make_shared<KeychainRefreshTokenStore>();
    authStore_ = std::make_unique<AuthSessionStore>(apiClient, std::move(keyStore), authProvider, *scheduler_,
                                                    *mainQueue_, options.log);
    // Settings that could not be read were moved aside at the start: said once, on the
    // window's notice strip.
    if (const auto& reset = defaults_->resetNotice()) authStore_->addNotice(*reset);
    std::function<std::shared_ptr<ClerkAuthProvider>()> makeCodeProvider;
    if (!publishableKey.empty()) {
        makeCodeProvider = [identityClient, publishableKey] {
            return std::make_shared<ClerkAuthProvider>(identityClient, publishableKey);
        };
    }

    // No update feed is configured yet: checks report that there is nothing newer, and
    // nothing is ever downloaded or installed by the application.
    updates_ = std::make_unique<AppUpdateController>(
        [](SoftwareUpdateListening& listener) { return std::make_unique<NullSoftwareUpdater>(listener); },
        options.log);
    quitDeferral_ = std::make_unique<QuitDeferral>(*scheduler_);
    // Quitting sends the unsent shared edits and the world-model export, waits for them at
    // most the leave limit, and keeps whatever edits are left for the next start.
    quitSending_ = std::make_unique<SharedEditQuitSending>(store_->sharedBoard().sharedEditSession());
    quitWaits_ = std::make_unique<QuitSendingWithWorldModelExport>(*quitSending_, store_->worldModelExport());
    quitDeferral_->setSender(quitWaits_.get());

    window_ = std::make_unique<MainWindow>(MainWindow::Services{
        *store_, *updates_, *quitDeferral_, std::move(options.quitApplication),
        MainWindow::Services::SignIn{*authStore_, *scheduler_, *defaults_, makeCodeProvider}, options.reduceMotion,
        options.remembersGeometry});
    // The gate follows the account server's address when the settings change it.
    QObject::connect(defaults_.get(), &JsonFileUserDefaults::changed, window_->gate(), [this](const QString& key) {
        if (key == QString::fromUtf8(AuthSessionStore::apiBaseURLDefaultsKey.data(),
                                     static_cast<qsizetype>(AuthSessionStore::apiBaseURLDefaultsKey.size()))) {
            window_->gate()->apiBaseURLStringChanged();
        }
    });
}

ApplicationLaunch::~ApplicationLaunch() {
    // Transfers still running on the background threads finish while everything they
    // answer to is there, and their answers are delivered; then the window goes, and
    // whatever its end hands back is delivered before the stores and the queue go. A drain
    // can start further transfers (an answer resumes a flow that sends its next request);
    // those still running when the stores go are waited for by the executor's end, before
    // the main queue they post their answers to goes.
    const auto drain = [] {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    drain();
    window_.reset();
    quitDeferral_->setSender(nullptr);
    drain();
}

void ApplicationLaunch::start(const QString& url) {
    window_->show();
    updates_->start();
    if (!url.isEmpty()) window_->receiveURL(url);
}

}  // namespace dovede::app
