#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

#include "app/shell/ScreenRouter.hpp"

class QDialog;
class QVBoxLayout;

namespace dovede {
class AuthSessionStore;
class UserDefaultsStoring;
class WorkspaceStore;
}

namespace dovede::app {

class AgentProviderFilter;
class SegmentedPicker;
class TaskInspectorBinding;
class TasksScreen;
class SharedEditHandBackBanner;
class UnblockingConfirmationAlert;
class WorkspaceHeader;
class SyncFreshnessChip;
class SyncStatusSheet;

// The main pane beside the sidebar: the section's header, the You / Agents row on the
// Tasks section, the screen the router builds for the place (`ScreenRouter`), and over it
// the sheets the selection store holds open, each built from the router's sheet rows.
class MainWorkspaceView : public QWidget {
    Q_OBJECT

public:
    explicit MainWorkspaceView(WorkspaceStore& store, QWidget* parent = nullptr);

    void refresh();
    // Where the user's preferences live (the celebration of a clear); without them the
    // board celebrates.
    void setUserDefaults(UserDefaultsStoring* defaults);
    // The desktop's reduce-motion setting, read once at start-up.
    void setReduceMotion(bool reduceMotion);
    // The signed-in session, for the panes of Settings that show the account.
    void setAuthStore(AuthSessionStore* authStore) { authStore_ = authStore; }
    // How links are handed to the desktop; the desktop's own opener unless set.
    void setOpener(std::shared_ptr<ExternalOpener> opener) { opener_ = std::move(opener); }
    // Makes Settings current on the tab: at once when Settings is shown, else when it is
    // entered (the request waits until Settings has shown it).
    void requestSettingsTab(DovedeSettingsTab tab);
    const std::optional<DovedeSettingsTab>& requestedSettingsTab() const { return requestedSettingsTab_; }
    WorkspaceHeader* header() const { return header_; }
    AgentProviderFilter* providerFilter() const { return providerFilter_; }
    // The question open about a finished unblocking task, if any.
    UnblockingConfirmationAlert* unblockingConfirmation() const;
    // The task inspector beside the board or the focus lists; none on other screens.
    TaskInspectorBinding* inspector() const;
    // The header's freshness chip, and the sync status sheet it opens (none while closed).
    SyncFreshnessChip* freshnessChip() const { return freshnessChip_; }
    SyncStatusSheet* syncStatusSheet() const;
    // Opens the sync status sheet through the store, or brings the open one to the front.
    void openSyncStatus();
    // The open sheet of the kind; none while the store holds none of it.
    QDialog* sheet(SheetKind kind) const;
    // The shared edits handed back, above the inspector; none on other screens.
    SharedEditHandBackBanner* handBackBanner() const;

    // Puts the keyboard on the section's screen (on the pane itself while it has none):
    // where it goes when a card, sheet or overlay over it goes, instead of the next
    // control of the window's tab chain.
    void takeKeyboard();

private:
    void rebuildBody();
    // Shows what the store holds open: closes the sheets it no longer holds (or holds
    // another opening of), builds the ones it newly holds and refreshes the rest.
    void presentSheets();
    ScreenEnvironment environment();
    // Shows the Agents board's provider filter while the board offers one.
    void refreshProviderFilter();
    // The Tasks screen, while it is the one shown.
    TasksScreen* tasksScreen() const;

    WorkspaceStore& store_;
    WorkspaceHeader* header_;
    QWidget* surfaceControls_;
    SegmentedPicker* surfacePicker_;
    AgentProviderFilter* providerFilter_ = nullptr;
    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    // Where the body was built; a body is built again only for another place.
    std::optional<ScreenPlace> bodyPlace_;
    UserDefaultsStoring* defaults_ = nullptr;
    bool reduceMotion_ = false;
    AuthSessionStore* authStore_ = nullptr;
    std::shared_ptr<ExternalOpener> opener_;
    std::optional<DovedeSettingsTab> requestedSettingsTab_;
    SyncFreshnessChip* freshnessChip_ = nullptr;
    // The sheets shown, each with the opening it shows.
    struct ShownSheet {
        PresentedSheet sheet;
        QPointer<QDialog> dialog;
    };
    std::map<SheetKind, ShownSheet> sheets_;
};

}  // namespace dovede::app
