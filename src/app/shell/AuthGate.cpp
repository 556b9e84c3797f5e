#include "app/shell/AuthGate.hpp"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QVBoxLayout>

#include "app/screens/signin/CheckingSessionScreen.hpp"
#include "app/screens/signin/EmailCodeSignInScreen.hpp"
#include "app/screens/signin/PasswordSignInForm.hpp"
#include "app/screens/signin/SessionNoticeBar.hpp"
#include "app/shell/SignedInWorkspaceHost.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/projections/signin/AuthGatePresentation.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/platform/UserDefaultsStoring.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede::app {

AuthGate::AuthGate(Dependencies dependencies, QWidget* parent) : QWidget(parent), dependencies_(std::move(dependencies)) {
    setObjectName("authGate");
    if (!dependencies_.windowActive) {
        // The window is in the foreground while it is on screen, whether or not it holds the
        // keyboard: a window behind another, or on a desktop that gives no window the focus,
        // still shows the shared project, so it keeps it up to date. Minimised or hidden,
        // it does not.
        dependencies_.windowActive = [this] {
            const QWidget* shown = window();
            return shown->isVisible() && !shown->isMinimized();
        };
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    notice_ = new SessionNoticeBar(this);
    notice_->hide();
    connect(notice_, &SessionNoticeBar::dismissRequested, this, [this] { dependencies_.authStore.dismissNotice(); });
    layout->addWidget(notice_);
    screen_ = AuthGatePresentation::screen(dependencies_.authStore.state());
    current_ = makeScreen(screen_);
    layout->addWidget(current_, 1);
    showNotice();
    subscription_ = dependencies_.authStore.subscribe([this] { route(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &AuthGate::windowActivityChanged);
}

bool AuthGate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::WindowStateChange)) {
        windowActivityChanged();
    }
    return QWidget::eventFilter(watched, event);
}

AuthGate::~AuthGate() = default;

SignedInWorkspaceHost* AuthGate::workspaceHost() const {
    return screen_ == AuthGateScreen::workspace ? static_cast<SignedInWorkspaceHost*>(current_.data()) : nullptr;
}

void AuthGate::start() {
    if (std::exchange(started_, true)) return;
    dependencies_.authStore.updateBaseURLString(apiBaseURLString());
    tasks_.start(dependencies_.authStore.bootstrap());
}

void AuthGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window the gate stands in now: its showing, hiding and minimising start and stop
    // the poll.
    if (QWidget* shown = window(); shown != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = shown;
        if (shown != this) shown->installEventFilter(this);
    }
    start();
    windowActivityChanged();
}

void AuthGate::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    windowActivityChanged();
}

void AuthGate::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) windowActivityChanged();
}

void AuthGate::apiBaseURLStringChanged() {
    // Only after the start: the first address is applied by the start itself.
    if (started_) dependencies_.authStore.updateBaseURLString(apiBaseURLString());
}

void AuthGate::windowActivityChanged() {
    if (auto* host = workspaceHost()) host->refresh();
}

std::string AuthGate::apiBaseURLString() const {
    return dependencies_.defaults.string(AuthSessionStore::apiBaseURLDefaultsKey)
        .value_or(AuthSessionStore::productionAPIBaseURLString());
}

void AuthGate::showNotice() {
    const std::optional<std::string>& notice = dependencies_.authStore.notice();
    const bool shown = notice.has_value() && screen_ != AuthGateScreen::workspace;
    if (shown) notice_->setText(QString::fromStdString(*notice));
    notice_->setVisible(shown);
}

void AuthGate::route() {
    const AuthGateScreen next = AuthGatePresentation::screen(dependencies_.authStore.state());
    if (next == screen_) {
        showNotice();
        // Same screen: the host follows a new account or session itself.
        if (auto* host = workspaceHost()) host->refresh();
        return;
    }
    // The old screen may be the one whose task is running right now (a sign-in that just
    // succeeded): it is hidden at once and deleted once control is back in the event loop.
    screen_ = next;
    QWidget* old = current_;
    current_ = makeScreen(next);
    layout()->replaceWidget(old, current_);
    old->hide();
    old->deleteLater();
    current_->show();
    if (next != AuthGateScreen::workspace) takeTheKeyboard(*current_);
    showNotice();
}

void AuthGate::takeTheKeyboard(QWidget& screen) {
    // The screen replaced may have held the keyboard (the button that signed out, the field
    // that signed in) and took it along when it went: what is typed next belongs in the new
    // screen's first field, not nowhere.
    if (screen.isAncestorOf(QApplication::focusWidget())) return;
    for (QWidget* next = screen.nextInFocusChain(); next != nullptr && next != &screen; next = next->nextInFocusChain()) {
        if (screen.isAncestorOf(next) && next->isVisibleTo(&screen) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) != 0) {
            next->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget* AuthGate::makeScreen(AuthGateScreen screen) {
    switch (screen) {
        case AuthGateScreen::checkingSession:
            return new CheckingSessionScreen(dependencies_.scheduler, this);
        case AuthGateScreen::signIn: {
            // Whatever the previous account left in the workspace store goes now, after the
            // open project is left as on any road out of it: what the inspector still owes
            // it is saved, and the typing it cannot save is kept in the account's own file.
            dependencies_.workspaceStore.selection().leaveOpenProject();
            servicesOf(dependencies_.workspaceStore).account.forgetPreviousAccountState();
            const auto kind = AuthGatePresentation::signInScreen(
                dependencies_.defaults.boolean(AuthGatePresentation::clerkSignInEnabledDefaultsKey),
                static_cast<bool>(dependencies_.makeCodeProvider));
            if (kind == SignInScreenKind::emailCode) {
                return new EmailCodeSignInScreen(dependencies_.authStore, dependencies_.makeCodeProvider(),
                                                 dependencies_.scheduler, tasks_, this);
            }
            return new PasswordSignInForm(dependencies_.authStore, dependencies_.scheduler,
                                          [this] { return apiBaseURLString(); }, tasks_, this);
        }
        case AuthGateScreen::workspace:
            return new SignedInWorkspaceHost(
                {dependencies_.workspaceStore, dependencies_.authStore, dependencies_.scheduler,
                 [this] { return apiBaseURLString(); }, dependencies_.makeWorkspaceContent,
                 dependencies_.foregroundTick, dependencies_.windowActive},
                this);
    }
    return nullptr;
}

}  // namespace dovede::app
