#include "app/shell/SignedInWorkspaceHost.hpp"

#include <QVBoxLayout>

#include "app/screens/signin/CheckingSessionScreen.hpp"
#include "app/screens/signin/SessionNoticeBar.hpp"
#include "core/projections/signin/AuthGatePresentation.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/WorkspaceStoreObserver.hpp"
#include "core/stores/AuthSessionProvider.hpp"

namespace dovede::app {

namespace {

// A plain function, not a capturing coroutine lambda: the frame must not point into a
// callable that may be gone before the session arrives. A cancelled wait (the session
// ended meanwhile) is passed on as a cancellation, which shows nothing.
Task<std::expected<AuthSession, AuthError>> validSession(AuthSessionStore& authStore) {
    auto result = co_await authStore.validSession(AuthGatePresentation::sessionRefreshWindowSeconds);
    if (result) co_return *result;
    co_return std::unexpected(result.error().error.value_or(AuthError{AuthError::ProviderCancelled{}}));
}

}  // namespace

SignedInWorkspaceHost::SignedInWorkspaceHost(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      dependencies_(std::move(dependencies)),
      content_(dependencies_.makeContent(this)),
      poll_(dependencies_.scheduler, dependencies_.foregroundTick, AuthGatePresentation::foregroundPollIntervalSeconds) {
    setObjectName("signedInWorkspaceHost");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    notice_ = new SessionNoticeBar(this);
    notice_->hide();
    connect(notice_, &SessionNoticeBar::dismissRequested, this, [this] { dependencies_.authStore.dismissNotice(); });
    layout->addWidget(notice_);
    layout->addWidget(content_, 1);
    // While the account's data is read the window shows only a turning spinner; the
    // content comes back once the store holds the account.
    loading_ = new CheckingSessionScreen(dependencies_.scheduler, this);
    loading_->setObjectName("workspaceLoadingScreen");
    loading_->setAccessibleName("Opening your workspace");
    loading_->hide();
    layout->addWidget(loading_, 1);
    workspaceSubscription_ = dependencies_.workspaceStore.subscribe([this](const WorkspaceStoreFieldSet& changed) {
        if (changed.contains(WorkspaceStoreField::activeProjectID)) takeWorkspaceNotice();
    });
    refresh();
}

void SignedInWorkspaceHost::takeWorkspaceNotice() {
    if (auto sentence = dependencies_.workspaceStore.projects().takeDeletedProjectNotice()) {
        dependencies_.authStore.addNotice(std::move(*sentence));
    }
}

SignedInWorkspaceHost::~SignedInWorkspaceHost() = default;

bool SignedInWorkspaceHost::isLoading() const { return !loading_->isHidden(); }

void SignedInWorkspaceHost::showLoading(bool loading) {
    content_->setVisible(!loading);
    loading_->setVisible(loading);
}

void SignedInWorkspaceHost::refresh() {
    AuthSessionStore& authStore = dependencies_.authStore;
    const AuthSessionState& state = authStore.state();
    if (AuthGatePresentation::needsWorkspaceLoad(preparedAccountID_, state)) {
        const AuthSession session = *state.session();
        preparedAccountID_.reset();
        // The workspace asks for its session through the store, refreshed first when its
        // access token is about to expire; a failure reaches the workspace unchanged.
        auto provider = [&authStore] { return validSession(authStore); };
        preparedAccountID_ = session.user.id;
        showLoading(true);
        // A host that goes (the account signed out) cancels the load with its scope.
        tasks_.start(dependencies_.workspaceStore.loadWorkspaceInBackground(session, dependencies_.apiBaseURLString(),
                                                                           std::move(provider)),
                     [this] { showLoading(false); });
    }
    const std::optional<std::string>& notice = authStore.notice();
    if (notice) notice_->setText(QString::fromStdString(*notice));
    notice_->setVisible(notice.has_value());
    const bool active = dependencies_.windowActive ? dependencies_.windowActive() : true;
    poll_.follow(AuthGatePresentation::pollingAccount(state, active));
}

}  // namespace dovede::app
