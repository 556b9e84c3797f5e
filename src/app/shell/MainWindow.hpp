#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/screens/switcher/NewProjectFormDraft.hpp"
#include "app/shell/MainWindowContent.hpp"
#include "core/models/connections/AgentConsentLink.hpp"
#include "core/models/shell/MenuCommand.hpp"
#include "core/models/shell/MenuModelInputs.hpp"
#include "core/models/shell/ScenePhase.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/TaskScope.hpp"

class QAction;
class QMenu;
class QDialog;

namespace dovede {
class AppUpdateController;
class AuthSessionStore;
class ClerkAuthProvider;
class QuitDeferral;
class Scheduler;
class UserDefaultsStoring;
class WorkspaceStore;
}  // namespace dovede

namespace dovede::app {

class AuthGate;
class ExternalOpener;
class KitAlert;
class ProjectSwitcherView;

// The application's one window: its menus (states from the core's menu model), the
// signed-in content, consent links handed to it, and quitting through the deferral that
// waits for unsent shared edits.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    struct Services {
        WorkspaceStore& store;
        AppUpdateController& updates;
        QuitDeferral& quitDeferral;
        // Ends the application; QCoreApplication::quit when empty.
        std::function<void()> quitApplication;

        // The account: the window's root is then the sign-in gate, and the menus follow
        // the session. Without it the window is the signed-in workspace (the galleries).
        struct SignIn {
            AuthSessionStore& authStore;
            Scheduler& scheduler;
            UserDefaultsStoring& defaults;
            // Empty when this build has no identity service (see AuthGate).
            std::function<std::shared_ptr<ClerkAuthProvider>()> makeCodeProvider;
        };
        std::optional<SignIn> signIn;
        // The desktop asks for less motion: clears of the Done lane play no sequence.
        bool reduceMotion = false;
        // The window's size and place are saved in Qt's settings file (`QtSettingsFile`,
        // not where another account could lay the way to it) when it closes and restored
        // when it opens; off in tests.
        bool remembersGeometry = false;
        // How files and links are handed to the desktop, answering whether they opened; the
        // desktop's own opener (`xdg-open`) when empty.
        std::shared_ptr<ExternalOpener> opener;
    };

    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    QAction* action(MenuCommand command) const;
    // The workspace content; none while the gate shows something else.
    MainWindowContent* content() const { return content_; }
    AuthGate* gate() const { return gate_; }
    const std::optional<AgentConsentLink>& pendingConsent() const { return pendingConsent_; }
    // The review of the pending consent link, open while someone is signed in; closing it
    // lets the link go.
    QDialog* consentSheet() const;
    // The answer to the last Check for Updates the person asked for, while it is shown.
    KitAlert* updateCheckAnswer() const;
    bool showingProjectSwitcher() const { return showingProjectSwitcher_; }
    // The overlay over the content while the flag is set; none otherwise (one that is
    // still fading out is no longer the window's).
    ProjectSwitcherView* projectSwitcher() const;

    // Re-reads the store, the update controller and the session into the menus and the
    // content.
    void refresh();
    // The project the user chose in the project switcher: the switch waits (at most the
    // leave limit) for the active project's unsent shared edits.
    void chooseProject(const ProjectID& projectID);

public Q_SLOTS:
    // A URL handed to the window (from the command line or a second launch). A consent
    // link is held for review and brings the window to the front; anything else, and any
    // link while one is pending, is dropped without a word.
    void receiveURL(const QString& url);
    void requestQuit();

Q_SIGNALS:
    void logOutRequested();
    void consentLinkReceived();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // A control that holds the keyboard and goes (hidden, or its pane replaced) hands it
    // on with this call; the window gives it to its content instead of the next control
    // of the tab chain. Tab and Shift+Tab walk the chain as ever.
    bool focusNextPrevChild(bool next) override;

private:
    void buildMenus();
    // What the menu bar's items follow now.
    MenuModelInputs menuInputs() const;
    // Cut, Copy, Paste and Select All follow the field that has the keys; the clipboard is
    // read again when `readClipboard` (it is asked of another program on some desktops).
    void refreshTextCommands(bool readClipboard);
    // Follows the text and the selection of the field that has the keys now.
    void watchFocusedField();
    void placeOnScreen();
    // Once on screen, where a window manager's frame is known: the first window and its
    // frame are made to fit the screen's room for windows.
    void fitFrameOnScreen();
    void showUpdateCheckAnswer(const std::string& answer);
    void saveGeometryToSettings() const;
    void connectContent();
    void perform(MenuCommand command);
    void applicationStateChanged(Qt::ApplicationState state);
    // The user leaves the application: the world-model export runs with the session the
    // sign-in holds (one run for the several signals of one leaving).
    void exportOnLeaving();
    // Shows the switcher over the content while the flag is set, and lets it go once not.
    void placeProjectSwitcher();
    // The keyboard to the workspace content, when the window has none to give back.
    void keyboardToContent();

    bool signedIn() const;
    void logOut();
    // Opens the review of the pending link once someone is signed in: one sheet per link
    // and account.
    void presentConsent();

    Services services_;
    AuthGate* gate_ = nullptr;
    QPointer<MainWindowContent> content_;
    std::map<MenuCommand, QAction*> actions_;
    std::map<int, QMenu*> menus_;
    bool clipboardHasText_ = false;
    std::vector<QMetaObject::Connection> fieldWatch_;
    // The application's focus and clipboard, heard until the window starts going.
    std::vector<QMetaObject::Connection> textWatch_;
    std::optional<AgentConsentLink> pendingConsent_;
    QPointer<QDialog> consentSheet_;
    QPointer<KitAlert> updateAnswer_;
    std::optional<ScenePhase> scenePhase_;
    bool showingProjectSwitcher_ = false;
    // The first window was sized here (not restored, nor sized since) and its frame is not
    // known yet.
    bool fitsFrame_ = false;
    QSize placedSize_;
    // The first showing asks for the input focus: without a window manager nothing else
    // gives it, and no caret, ring or shortcut would answer until a click.
    bool askedForFocus_ = false;
    QPointer<ProjectSwitcherView> switcher_;
    // The new-project form of a switcher a menu command closed, for the next switcher.
    std::optional<NewProjectFormDraft> keptSwitcherForm_;
    bool quitConfirmed_ = false;
    bool loggingOut_ = false;
    WorkspaceStoreSubscription subscription_;
    std::shared_ptr<void> authSubscription_;
    // Last: the log-out task's completion captures `this`.
    TaskScope tasks_;
};

}  // namespace dovede::app
