#include "core/stores/worldmodel/WorldModelExportStore.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/projects/WorkspaceProjectEffect.hpp"
#include "core/models/worldmodel/WorldModelExportError.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/text/DovedeText.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede {

namespace {

std::string tenantOf(const AuthSession& session) {
    std::string email = DovedeText::trimmed(session.user.email);
    std::ranges::transform(email, email.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return email;
}

}  // namespace

WorldModelExportStore::WorldModelExportStore(WorkspaceKernelPort& port, const AccessStore& access, ProjectsStore& projects, SignedInAccount& account, AccountDataFolder& folder,
                                             ClientFactory clientFactory)
    : port_(port), access_(access), projects_(projects), account_(account), folder_(folder), clientFactory_(std::move(clientFactory)) {}

WorldModelExportStore::~WorldModelExportStore() {
    *alive_ = false;
    if (coordinator_) coordinator_->setStateObserver({});
}

WorkspaceStoreFieldSet WorldModelExportStore::fields() { return {WorkspaceStoreField::worldModelExport}; }

WorkspaceStoreSubscription WorldModelExportStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

void WorldModelExportStore::publish(bool enabled, std::optional<std::string> status) {
    if (enabled_ == enabled && status_ == status) return;
    enabled_ = enabled;
    status_ = std::move(status);
    port_.notify(WorkspaceStoreField::worldModelExport);
}

void WorldModelExportStore::setStatus(std::optional<std::string> status) { publish(enabled_, std::move(status)); }

std::string WorldModelExportStore::formattedTime(Instant instant) const {
    const ZonedCalendar calendar(port_.projectionTimeZone(), port_.projectionLocale());
    return calendar.formatShortTime(instant, ZonedCalendar::DateStyle::medium);
}

void WorldModelExportStore::syncState() {
    if (!coordinator_) return publish(false, std::nullopt);
    const WorldModelExportState& state = coordinator_->state();
    std::optional<std::string> status;
    if (state.lastError) {
        status = state.lastError;
    } else if (state.lastSucceededAt) {
        status = std::string(lastExportedPrefix) + formattedTime(*state.lastSucceededAt);
    } else if (state.isEnabled) {
        status = enabledSentence;
    }
    publish(state.isEnabled, std::move(status));
}

void WorldModelExportStore::configure(const WorkspaceRuntimePaths& paths, const std::string& apiBaseURLString) {
    if (!HTTPURL::parse(apiBaseURLString)) return setStatus(std::string(worldModelInvalidBaseURLSentence));
    if (!clientFactory_) return;
    if (coordinator_) coordinator_->setStateObserver({});
    WorldModelExportStateStore stateStore{paths.applicationSupportDirectory / WorldModelExportStateStore::fileName};
    coordinator_ = std::make_shared<WorldModelExportCoordinator>(clientFactory_(apiBaseURLString),
                                                                 std::move(stateStore), port_.clock());
    coordinator_->setStateObserver([this] { syncState(); });
    syncState();
}

void WorldModelExportStore::setEnabled(bool enabled, std::optional<AuthSession> session,
                                       const std::string& apiBaseURLString) {
    if (!coordinator_) {
        const auto& paths = folder_.runtimePaths();
        if (!paths) return setStatus(std::string(worldModelNoSignedInAccountSentence));
        configure(*paths, apiBaseURLString);
    }
    if (coordinator_) coordinator_->setEnabled(enabled);
    syncState();
    if (enabled && coordinator_) tasks_.start(exportIfEnabled(std::move(session)));
}

Task<void> WorldModelExportStore::exportIfEnabled() {
    // Nothing is asked of the session while the export is off.
    if (!coordinator_ || !coordinator_->state().isEnabled) co_return;
    auto session = co_await account_.currentSession(std::string(worldModelNoSignedInAccountSentence));
    if (!session) {
        setStatus(std::string(worldModelNoSignedInAccountSentence));
        co_return;
    }
    co_await run(std::move(*session), false);
}

Task<void> WorldModelExportStore::exportIfEnabled(std::optional<AuthSession> session) {
    co_await exportWith(std::move(session), false);
}

Task<void> WorldModelExportStore::exportNow(std::optional<AuthSession> session) {
    co_await exportWith(std::move(session), true);
}

Task<void> WorldModelExportStore::exportWith(std::optional<AuthSession> session, bool answersThePress) {
    if (!coordinator_ || !coordinator_->state().isEnabled) co_return;
    if (!session) {
        setStatus(std::string(worldModelNoSignedInAccountSentence));
        co_return;
    }
    // The store's lookup renews the tokens when they are due.
    auto current = co_await account_.currentSession(std::string(worldModelNoSignedInAccountSentence));
    if (!current) {
        setStatus(std::string(worldModelNoSignedInAccountSentence));
        co_return;
    }
    co_await run(std::move(*current), answersThePress);
}

Task<void> WorldModelExportStore::run(AuthSession session, bool answersThePress) {
    const auto capabilities = projects_.activeProjectCapabilities();
    if (capabilities && !capabilities->allows(WorkspaceProjectEffect::worldModelExport)) co_return;
    if (port_.isActiveProjectShared()) {
        setStatus(std::string(sharedProjectSentence));
        co_return;
    }
    std::shared_ptr<WorldModelExportCoordinator> coordinator = coordinator_;
    if (!coordinator) co_return;
    const auto viewer = access_.viewer();
    WorldModelExportCoordinator::Request request{
        .accessToken = session.tokens.accessToken,
        .accountEmail = session.user.email,
        .currentPerson = viewer ? viewer->person : std::nullopt,
        .tenantID = tenantOf(session),
        .projectID = port_.activeProjectID().rawValue,
        .history = [&port = port_] { return std::span<const WorkspaceEvent>(port.snapshot().eventHistory); },
    };
    const std::optional<std::size_t> sent = co_await coordinator->exportIfEnabled(std::move(request));
    if (coordinator != coordinator_) co_return;
    syncState();
    // A run that joined one in flight is answered by that run's own status.
    if (answersThePress && sent == std::size_t{0} && !coordinator->state().lastError) {
        setStatus(std::string(nothingNewSentence));
    }
}

void WorldModelExportStore::scheduleExport() {
    if (!coordinator_ || !coordinator_->state().isEnabled || exportScheduled_) return;
    if (port_.isActiveProjectShared()) return;
    exportScheduled_ = true;
    port_.mainQueue().post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        exportScheduled_ = false;
        tasks_.start(exportIfEnabled());
    });
}

void WorldModelExportStore::exportOnLeaving(std::optional<AuthSession> session) {
    if (leavingRunInFlight_) return;
    // Nothing is asked of the session while the export is off.
    if (!coordinator_ || !coordinator_->state().isEnabled) return;
    leavingRunInFlight_ = true;
    tasks_.start(exportIfEnabled(std::move(session)), [this] { endLeavingRun(); });
}

void WorldModelExportStore::whenLeavingRunEnds(std::function<void()> ended) {
    if (!leavingRunInFlight_) return ended();
    leavingRunEnded_.push_back(std::move(ended));
}

void WorldModelExportStore::endLeavingRun() {
    leavingRunInFlight_ = false;
    // Whoever waited may start another leaving run.
    auto waiting = std::exchange(leavingRunEnded_, {});
    for (auto& ended : waiting) ended();
}

void WorldModelExportStore::onAccountReset() {
    tasks_.cancelAll();
    // A cancelled run never completes: whoever waited for it is told now.
    if (leavingRunInFlight_) endLeavingRun();
    if (coordinator_) coordinator_->setStateObserver({});
    coordinator_.reset();
    exportScheduled_ = false;
    publish(false, std::nullopt);
}

void WorldModelExportStore::onBoardInstalled() {
    const auto& paths = folder_.runtimePaths();
    const auto& client = account_.sharedAPIClient();
    if (!paths || !client) return;
    const auto url = paths->applicationSupportDirectory / WorldModelExportStateStore::fileName;
    if (coordinator_ && coordinator_->stateStore().url == url) return;
    configure(*paths, client->baseURL());
}

}  // namespace dovede
