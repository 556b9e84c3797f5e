#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "core/models/teams/DovedeSettingsTab.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/identity/Uuid.hpp"

class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;

namespace dovede::app {

// The strip of the settings tabs: one capsule button per tab, with or without its symbol,
// the chosen one the strip's one stop of the Tab chain.
class SettingsTabs : public QWidget {
    Q_OBJECT

public:
    SettingsTabs(bool showsIcons, QWidget* parent = nullptr);

    void setSelection(DovedeSettingsTab tab);
    DovedeSettingsTab selection() const { return selection_; }
    bool showsIcons() const { return showsIcons_; }
    QAbstractButton* tabButton(DovedeSettingsTab tab) const;

Q_SIGNALS:
    void tabClicked(DovedeSettingsTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Left and Right (Home and End) open the neighbouring tab with the keys on it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool showsIcons_;
    DovedeSettingsTab selection_ = DovedeSettingsTab::profile;
    std::vector<QAbstractButton*> buttons_;
};

// A pane of a tab, built anew each time its tab is chosen; the shell supplies the rows
// (panes of other screens too), and a tab without a row shows an empty body.
struct SettingsPaneRow {
    DovedeSettingsTab tab;
    std::function<QWidget*(QWidget* parent)> make;
};

// What the section refreshes each time it comes on screen, for the panes to show.
using SettingsEntryRefresh = std::function<Task<void>()>;

// The Settings section: the tab strip (with symbols while they fit, titles only when
// not) over the chosen tab's pane, at most 760 points wide. Starts on Profile, or on the
// tab the host asks for through `requestedTab` (a binding the host owns, emptied once the
// tab is shown). Each time it comes on screen it runs `entryRefresh`, cancelled when it
// leaves the screen; switching tabs does not restart it.
class SettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit SettingsScreen(std::vector<SettingsPaneRow> panes, QWidget* parent = nullptr,
                            std::optional<DovedeSettingsTab>* requestedTab = nullptr,
                            SettingsEntryRefresh entryRefresh = {});

    // Shows the tab, building its pane anew; the previous pane and its view state go.
    void openTab(DovedeSettingsTab tab);
    // Shows the tab the host asks for, if any, and empties the request. The host calls it
    // after asking while the section is shown.
    void applyRequestedTab();
    // Shows a project's connections: keeps the project (its server project id) for the
    // Connections pane to select and switches to the Connections tab.
    void manageConnections(const UUID& projectID);
    // The project the Connections pane is asked to show, until that pane has acted on it.
    std::optional<UUID>& connectionsFocusProject() { return connectionsFocusProject_; }
    // The section a pane of it is shown in; none outside one.
    static SettingsScreen* enclosing(QWidget* widget);
    // Whether the entry refresh is running.
    bool isRefreshing() const { return refresh_.activeCount() > 0; }
    DovedeSettingsTab selectedTab() const { return selected_; }
    QWidget* pane() const { return pane_; }
    SettingsTabs* strip() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fitStrip();

    std::vector<SettingsPaneRow> panes_;
    std::optional<DovedeSettingsTab>* requestedTab_;
    SettingsEntryRefresh entryRefresh_;
    DovedeSettingsTab selected_ = DovedeSettingsTab::profile;
    std::optional<UUID> connectionsFocusProject_;
    SettingsTabs* withIcons_;
    SettingsTabs* titlesOnly_;
    QVBoxLayout* column_;
    QWidget* paneHolder_;
    QVBoxLayout* paneLayout_;
    QWidget* pane_ = nullptr;
    // Last: the refresh may capture what the section holds.
    TaskScope refresh_;
};

}  // namespace dovede::app
