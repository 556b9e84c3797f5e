#include "app/shell/MainWindow.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QUrl>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QWindow>

#include <utility>

#include "app/kit/sheets/KitAlert.hpp"
#include "app/kit/keys/ScrollFollowsFocus.hpp"
#include "app/kit/text/ButtonText.hpp"
#include "app/platform/DesktopOpener.hpp"
#include "app/platform/QtSettingsFile.hpp"
#include "app/screens/connections/AgentConsentSheet.hpp"
#include "app/screens/tasks/inspector/TaskInspectorBinding.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "app/shell/MainWorkspaceView.hpp"
#include "app/screens/tour/IntroductionTourHost.hpp"
#include "app/shell/MenuRoutes.hpp"
#include "app/shell/FocusedTextField.hpp"
#include "app/shell/ScreenStores.hpp"
#include "app/screens/switcher/ProjectSwitcherView.hpp"
#include "app/shell/sidebar/SidebarView.hpp"
#include "app/shell/AuthGate.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/projections/shell/ConsentLinkPolicy.hpp"
#include "core/projections/shell/MenuModel.hpp"
#include "core/projections/shell/ScenePhasePolicy.hpp"
#include "core/projections/shell/ShellLayout.hpp"
#include "core/stores/updates/AppUpdateController.hpp"
#include "core/stores/account/AuthSessionStore.hpp"
#include "core/stores/QuitDeferral.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceViewFields.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/models/shell/PresentedSheet.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/worldmodel/WorldModelExportStore.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede::app {

namespace {

QKeySequence keySequence(const KeyboardShortcut& shortcut) {
    QString text = "Ctrl+";
    if (shortcut.shift) {
        text += "Shift+";
    }
    text += QChar::fromLatin1(shortcut.key).toUpper();
    return QKeySequence(text, QKeySequence::PortableText);
}

bool readsClipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText() && !data->text().isEmpty();
}

const char* menuTitle(MenuBarMenu menu) {
    switch (menu) {
        case MenuBarMenu::edit: return "&Edit";
        case MenuBarMenu::view: return "&View";
        case MenuBarMenu::project: return "&Project";
        case MenuBarMenu::help: return "&Help";
    }
    return "";
}

std::optional<ScenePhase> scenePhase(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive: return ScenePhase::active;
        case Qt::ApplicationInactive: return ScenePhase::inactive;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended: return ScenePhase::background;
    }
    return std::nullopt;
}

}  // namespace

MainWindow::MainWindow(Services services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)) {
    setObjectName("mainWindow");
    setWindowTitle("Dovede");
    // Every scroll area of the window follows the keyboard, the panes' own areas too.
    ScrollFollowsFocus::install();
    if (!services_.opener) services_.opener = std::make_shared<DesktopOpener>();
    placeOnScreen();
    if (services_.signIn) {
        const auto& signIn = *services_.signIn;
        gate_ = new AuthGate({services_.store, signIn.authStore, signIn.scheduler, signIn.defaults,
                              [this](QWidget* parent) {
                                  // A new session's content starts without the switcher, or
                                  // anything typed into the last one's.
                                  showingProjectSwitcher_ = false;
                                  keptSwitcherForm_.reset();
                                  content_ = new MainWindowContent(services_.store, &services_.signIn->authStore, parent);
                                  content_->mainView()->setUserDefaults(&services_.signIn->defaults);
                                  content_->mainView()->setReduceMotion(services_.reduceMotion);
                                  content_->mainView()->setOpener(services_.opener);
                                  content_->sidebar()->setReduceMotion(services_.reduceMotion);
                                  content_->setReduceMotion(services_.reduceMotion);
                                  connectContent();
                                  return content_.data();
                              },
                              signIn.makeCodeProvider,
                              [&store = services_.store] { return store.sync().pollSharedForeground(); }, {}},
                             this);
        setCentralWidget(gate_);
        authSubscription_ = signIn.authStore.subscribe([this] { refresh(); });
    } else {
        content_ = new MainWindowContent(services_.store, nullptr, this);
        content_->mainView()->setReduceMotion(services_.reduceMotion);
        content_->mainView()->setOpener(services_.opener);
        content_->sidebar()->setReduceMotion(services_.reduceMotion);
        content_->setReduceMotion(services_.reduceMotion);
        connectContent();
        setCentralWidget(content_);
    }
    buildMenus();

    subscription_ = WorkspaceStoreNotifications(services_.store)
                        .subscribe(WorkspaceViewFields::window(), [this](const WorkspaceStoreFieldSet&) { refresh(); });
    services_.updates.setOnChange([this] { refresh(); });
    services_.updates.setOnUserCheckAnswered([this](const std::string& answer) { showUpdateCheckAnswer(answer); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &MainWindow::applicationStateChanged);
    refresh();
}

MainWindow::~MainWindow() {
    // The content is taken down after this body, moving the focus as it goes; the menus
    // it would refresh are gone by then.
    for (const auto& watch : textWatch_) disconnect(watch);
    for (const auto& watch : fieldWatch_) disconnect(watch);
    services_.updates.setOnChange({});
    services_.updates.setOnUserCheckAnswered({});
    if (isVisible()) saveGeometryToSettings();
}

namespace {
constexpr const char* geometrySettingsKey = "mainWindow/geometry";
}  // namespace

void MainWindow::placeOnScreen() {
    const auto px = [](double value) { return static_cast<int>(value); };
    setMinimumSize(px(ShellLayout::minimumWindowSize.width), px(ShellLayout::minimumWindowSize.height));
    if (services_.remembersGeometry &&
        restoreGeometry(QtSettingsFile::value(QString::fromLatin1(geometrySettingsKey)).toByteArray())) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const ScreenRect content = ShellLayout::firstWindowGeometry(
        {double(available.x()), double(available.y()), double(available.width()), double(available.height())}, {});
    resize(px(content.width), px(content.height));
    if (!available.isEmpty() && available.width() >= width() && available.height() >= height()) {
        move(available.center() - rect().center());
    }
    fitsFrame_ = true;
    placedSize_ = size();
}

void MainWindow::fitFrameOnScreen() {
    if (!fitsFrame_ || windowHandle() == nullptr || !isVisible()) return;
    // A size someone chose since (the person, a restored state) is left alone.
    if (size() != placedSize_ || (windowState() & ~Qt::WindowActive) != 0) {
        fitsFrame_ = false;
        return;
    }
    const QMargins margins = windowHandle()->frameMargins();
    // Without a window manager there is no frame, and the first size already fits.
    if (margins.isNull()) return;
    fitsFrame_ = false;
    const QScreen* screen = windowHandle()->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const ScreenRect content = ShellLayout::firstWindowGeometry(
        {double(available.x()), double(available.y()), double(available.width()), double(available.height())},
        {double(margins.left()), double(margins.top()), double(margins.right()), double(margins.bottom())});
    const QRect wanted(int(content.x), int(content.y), int(content.width), int(content.height));
    if (wanted != geometry()) setGeometry(wanted);
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Show && !askedForFocus_) {
        askedForFocus_ = true;
        // Asked before the window is mapped, the platform asks again once it is: a window
        // manager is asked to activate it, and without one the window takes the focus itself.
        activateWindow();
    }
    switch (event->type()) {
        // The window manager frames the window after it is shown; its first moves and its
        // activation come after that.
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::WindowActivate: fitFrameOnScreen(); break;
        default: break;
    }
    return handled;
}

KitAlert* MainWindow::updateCheckAnswer() const { return updateAnswer_.data(); }

void MainWindow::showUpdateCheckAnswer(const std::string& answer) {
    if (updateAnswer_) updateAnswer_->close();
    auto* box = new KitAlert(QString::fromStdString(answer), QString(), this);
    box->setObjectName("updateCheckAnswer");
    box->setWindowTitle(QStringLiteral("Check for Updates"));
    box->addButton(QStringLiteral("OK"), KitAlert::Role::confirm, "updateCheckOK");
    updateAnswer_ = box;
    box->open();
}

void MainWindow::saveGeometryToSettings() const {
    if (!services_.remembersGeometry) return;
    QtSettingsFile::setValue(QString::fromLatin1(geometrySettingsKey), saveGeometry());
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (isMinimized() && !(change->oldState() & Qt::WindowMinimized)) exportOnLeaving();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Back from a sheet or another window: the keyboard returns to the control that
        // held it. When that control has gone meanwhile, the window would give it to the
        // first control of its tab chain; the content takes it instead.
        const QWidget* keeper = focusWidget();
        if (keeper == nullptr || !keeper->isVisible()) keyboardToContent();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        // The window's own sheets and menus take the focus without the user leaving.
        const QWidget* active = QApplication::activeWindow();
        for (const QWidget* owner = active; owner != nullptr; owner = owner->parentWidget()) {
            if (owner == this) return;
        }
        exportOnLeaving();
    }
}

bool MainWindow::focusNextPrevChild(bool next) {
    // Qt calls this for the widget that is hidden or disabled while it holds the keyboard
    // (an Accept button greyed while its invitation is taken, say), and, with a focus widget
    // still usable, for Tab: only the first is taken over, or the keyboard would walk on
    // down the tab chain to a control that a plain key presses.
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && (!focus->isVisible() || !focus->isEnabled()) && content_ && content_->isVisible()) {
        keyboardToContent();
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::keyboardToContent() {
    if (content_ && content_->isVisible()) content_->takeKeyboard();
}

void MainWindow::exportOnLeaving() {
    // Few desktops report the application going to the background, so every sign of the
    // user leaving asks, and the store starts one run for them all.
    std::optional<AuthSession> session;
    if (services_.signIn) session = services_.signIn->authStore.currentSession();
    services_.store.worldModelExport().exportOnLeaving(std::move(session));
}

void MainWindow::hideEvent(QHideEvent* event) {
    // Hidden on quit or close: where and how large it was is what the next start shows.
    if (!event->spontaneous()) saveGeometryToSettings();
    QMainWindow::hideEvent(event);
}

QAction* MainWindow::action(MenuCommand command) const {
    auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::buildMenus() {
    // Every item the model can show is made once, with its shortcut bound once, here;
    // refresh() only changes titles, states and presence.
    MenuModelInputs every;
    every.availableUpdateVersion = "";
    auto* doneGroup = new QActionGroup(this);
    for (const auto& item : MenuModel::items(every)) {
        auto& menu = menus_[static_cast<int>(item.menu)];
        if (menu == nullptr) {
            menu = menuBar()->addMenu(menuTitle(item.menu));
            menu->setObjectName(QString("menu") + QString::number(static_cast<int>(item.menu)));
        }
        QMenu* target = menu;
        if (!item.submenu.empty()) {
            const QString title = QString::fromStdString(item.submenu);
            QMenu* submenu = menu->findChild<QMenu*>(title, Qt::FindDirectChildrenOnly);
            if (submenu == nullptr) {
                if (item.separatorBefore) {
                    menu->addSeparator();
                }
                submenu = menu->addMenu(title);
                submenu->setObjectName(title);
            }
            target = submenu;
        } else if (item.separatorBefore) {
            menu->addSeparator();
        }
        auto* action = target->addAction(buttonText(item.title));
        const auto* row = MenuRoutes::route(item.command);
        action->setObjectName(row == nullptr ? QString() : QString::fromLatin1(row->objectName));
        if (row != nullptr && row->actsOnFocusedText()) {
            // A focused field claims these keys before a window shortcut fires, so the
            // field's own Ctrl+C runs once; the item answers them where no field does.
            action->setShortcuts(row->textKeys);
            action->setShortcutContext(Qt::WindowShortcut);
        } else if (item.shortcut) {
            action->setShortcut(keySequence(*item.shortcut));
            // Ctrl+Z is the one that also means something to text fields: a focused
            // field keeps its own undo, since Qt lets the field claim its standard keys
            // before a window shortcut fires.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (item.checked) {
            action->setCheckable(true);
            doneGroup->addAction(action);
        }
        if (item.command == MenuCommand::quit) {
            action->setMenuRole(QAction::QuitRole);
        }
        const MenuCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { perform(command); });
        actions_[command] = action;
    }
    if (QMenu* edit = menus_[static_cast<int>(MenuBarMenu::edit)]) {
        connect(edit, &QMenu::aboutToShow, this, [this] { refreshTextCommands(true); });
    }
    textWatch_.push_back(connect(qApp, &QApplication::focusChanged, this, [this] {
        watchFocusedField();
        refreshTextCommands(false);
    }));
    textWatch_.push_back(
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { refreshTextCommands(true); }));
}

MenuModelInputs MainWindow::menuInputs() const {
    WorkspaceStore& store = services_.store;
    MenuModelInputs inputs;
    inputs.signedIn = signedIn();
    inputs.selectedNavigation = store.selection().selectedNavigation();
    inputs.taskSurfaceKind = store.selection().taskSurfaceKind();
    inputs.isCreatingTask = store.selection().isCreatingTask();
    inputs.canUndoLastDelete = store.deletion().canUndoLastDelete();
    inputs.agentDoneWindow = store.agents().agentDoneWindow();
    inputs.availableUpdateVersion = services_.updates.availableVersion();
    // The window's own focus: an open menu does not take it from the field.
    inputs.focusedText = FocusedTextField::read(focusWidget());
    inputs.clipboardHasText = clipboardHasText_;
    return inputs;
}

void MainWindow::watchFocusedField() {
    for (const auto& watch : fieldWatch_) disconnect(watch);
    fieldWatch_.clear();
    QWidget* field = focusWidget();
    const auto follow = [this] { refreshTextCommands(false); };
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        fieldWatch_.push_back(connect(line, &QLineEdit::selectionChanged, this, follow));
        fieldWatch_.push_back(connect(line, &QLineEdit::textChanged, this, follow));
    } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
        fieldWatch_.push_back(connect(text, &QTextEdit::selectionChanged, this, follow));
        fieldWatch_.push_back(connect(text, &QTextEdit::textChanged, this, follow));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
        fieldWatch_.push_back(connect(plain, &QPlainTextEdit::selectionChanged, this, follow));
        fieldWatch_.push_back(connect(plain, &QPlainTextEdit::textChanged, this, follow));
    }
}

void MainWindow::refreshTextCommands(bool readClipboard) {
    if (readClipboard) clipboardHasText_ = readsClipboardText();
    const MenuModelInputs inputs = menuInputs();
    for (const auto& row : MenuRoutes::routes()) {
        if (!row.actsOnFocusedText()) continue;
        if (QAction* item = action(row.command)) item->setEnabled(row.enabled(inputs));
    }
}

void MainWindow::refresh() {
    const MenuModelInputs inputs = menuInputs();
    const auto items = MenuModel::items(inputs);
    for (auto& [command, action] : actions_) {
        auto found = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.command == command; });
        action->setVisible(found != items.end());
        if (found == items.end()) {
            continue;
        }
        action->setText(buttonText(found->title));
        const auto* row = MenuRoutes::route(command);
        action->setEnabled(row != nullptr && row->enabled(inputs));
        if (found->checked) {
            action->setChecked(*found->checked);
        }
    }
    if (content_) {
        content_->refresh();
    }
    presentConsent();
    placeProjectSwitcher();
}

ProjectSwitcherView* MainWindow::projectSwitcher() const { return switcher_.data(); }

void MainWindow::placeProjectSwitcher() {
    if (showingProjectSwitcher_ && content_ && !switcher_) {
        ProjectSwitcherView::Actions actions{[this](const ProjectID& projectID) { chooseProject(projectID); },
                                             [this] {
                                                 showingProjectSwitcher_ = false;
                                                 refresh();
                                             },
                                             {}};
        // A shared project needs an account: signed in, the form offers the sheet the
        // Projects pane opens, holding the name typed so far.
        if (signedIn()) {
            actions.createShared = [this](const std::string& name) {
                showingProjectSwitcher_ = false;
                refresh();
                services_.store.selection().presentSheet(PresentedSheet{PresentedSheet::CreateProject{name}});
            };
        }
        switcher_ = new ProjectSwitcherView(ScreenStores::projectSwitcher(services_.store, services_.reduceMotion),
                                            std::move(actions), content_, std::exchange(keptSwitcherForm_, std::nullopt));
        switcher_->show();
    } else if (!showingProjectSwitcher_ && switcher_) {
        // It fades out on its own and then goes; the keyboard it held goes back to the
        // content it leaves.
        const QWidget* focus = QApplication::focusWidget();
        const bool heldKeyboard = focus != nullptr && (focus == switcher_ || switcher_->isAncestorOf(focus));
        switcher_->leave();
        switcher_ = nullptr;
        if (heldKeyboard) keyboardToContent();
    }
    // The tour steps aside while the switcher is over the content.
    if (content_) content_->tour()->setCovered(showingProjectSwitcher_);
}

void MainWindow::connectContent() {
    // The sidebar's Switch Project and Log Out take the menu's own road.
    connect(content_, &MainWindowContent::projectSwitcherRequested, this, [this] { perform(MenuCommand::switchProject); });
    connect(content_, &MainWindowContent::logOutRequested, this, [this] { perform(MenuCommand::logOut); });
}

bool MainWindow::signedIn() const { return !services_.signIn || services_.signIn->authStore.isSignedIn(); }

void MainWindow::logOut() {
    Q_EMIT logOutRequested();
    // One log-out at a time: a second request while one runs does nothing.
    if (!services_.signIn || loggingOut_) {
        return;
    }
    loggingOut_ = true;
    // Unsent shared edits are sent first; the store declines to sign out when one of them is
    // handed back meanwhile, so that the user stays to see it.
    AuthSessionStore& authStore = services_.signIn->authStore;
    tasks_.start(services_.store.sharedBoard().sharedEditSession().signOutSendingEdits(
                     SharedEditSession::leaveWaitLimit, [&authStore] { return authStore.logout(); }),
                 [this](bool) { loggingOut_ = false; });
}

void MainWindow::chooseProject(const ProjectID& projectID) {
    showingProjectSwitcher_ = false;
    // The store's task scope runs the wait: the switch outlives whatever screen chose it.
    services_.store.tasks().start(services_.store.sharedBoard().sharedEditSession().switchProjectSendingEdits(
        projectID, SharedEditSession::leaveWaitLimit));
    refresh();
}

void MainWindow::perform(MenuCommand command) {
    const auto* row = MenuRoutes::route(command);
    // While the project switcher is open its keys hold back every shortcut, so a command
    // that comes now was chosen from the menu with the pointer. A text item acts on the
    // switcher's own field and leaves it open; any other command closes it first, so it
    // never acts on a page hidden under it, and what its new-project form held comes back
    // with the switcher's next opening.
    const bool keepsSwitcher =
        command == MenuCommand::switchProject || (row != nullptr && row->actsOnFocusedText());
    if (showingProjectSwitcher_ && !keepsSwitcher) {
        if (switcher_) keptSwitcherForm_ = switcher_->formDraft();
        showingProjectSwitcher_ = false;
    }
    if (row != nullptr) {
        row->perform({services_.store, services_.updates, [this] { showingProjectSwitcher_ = true; },
                      [this] { logOut(); }, [this] { requestQuit(); },
                      [this](MenuCommand edit) { FocusedTextField::perform(focusWidget(), edit); }});
    }
    refresh();
}

void MainWindow::receiveURL(const QString& url) {
    auto link = ConsentLinkPolicy::receive(pendingConsent_, url.toStdString());
    if (!link) {
        return;
    }
    pendingConsent_ = *link;
    // The review itself belongs to the signed-in workspace; here the link waits for it.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    Q_EMIT consentLinkReceived();
    presentConsent();
}

QDialog* MainWindow::consentSheet() const { return consentSheet_; }

void MainWindow::presentConsent() {
    WorkspaceStore& store = services_.store;
    const auto& session = servicesOf(store).account.loadedSession();
    if (!pendingConsent_ || consentSheet_ || !signedIn() || !session) return;
    auto* sheet = new AgentConsentSheet(ScreenStores::consentSheet(store, services_.opener), pendingConsent_->id, session->user.id, session->user.email, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    consentSheet_ = sheet;
    // The review takes the place of a connect-an-app sheet that is open.
    store.selection().dismissSheet(SheetKind::connectApp);
    connect(sheet, &QDialog::finished, this, [this] { pendingConsent_.reset(); });
    sheet->open();
}

void MainWindow::requestQuit() {
    // The inspector saves what the person typed first, so that the wait below covers it.
    if (content_ != nullptr && content_->mainView() != nullptr) {
        if (auto* inspector = content_->mainView()->inspector()) inspector->saveBeforeQuit();
    }
    // What could not be saved goes to the account's file before anything can end the run.
    services_.store.selection().keptInspectorDrafts().writeNow();
    // The export run is waited for like the unsent edits, within the same limit.
    exportOnLeaving();
    auto quit = [this] {
        quitConfirmed_ = true;
        if (services_.quitApplication) {
            services_.quitApplication();
        } else {
            QCoreApplication::quit();
        }
    };
    if (services_.quitDeferral.requestTermination(quit) == QuitDeferral::Reply::terminateNow) {
        quit();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the one window quits, and goes through the same wait for unsent edits.
    if (quitConfirmed_) {
        event->accept();
        return;
    }
    event->ignore();
    requestQuit();
}

void MainWindow::applicationStateChanged(Qt::ApplicationState state) {
    auto next = scenePhase(state);
    if (!next) {
        return;
    }
    const auto reaction = ScenePhasePolicy::reaction(scenePhase_, *next);
    if (ScenePhasePolicy::resignsActive(scenePhase_, *next)) {
        // Sent now, not awaited: the write goes on whatever the user does next.
        (void)services_.store.sharedBoard().sharedEditSession().sendSharedEditDraft();
    }
    const bool leaving = ScenePhasePolicy::resignsActive(scenePhase_, *next) ||
                         reaction == ScenePhaseReaction::exportWorldModelEvents;
    scenePhase_ = next;
    // The refresh outlives the window's reaction: the store's own scope runs it. A window
    // restored again and again refreshes only as often as the poll's cadence says.
    if (reaction == ScenePhaseReaction::refreshSharedWorkspace) {
        services_.store.tasks().start(services_.store.sync().refreshSharedWorkspaceStateIfDue());
    }
    if (leaving) exportOnLeaving();
}

}  // namespace dovede::app
