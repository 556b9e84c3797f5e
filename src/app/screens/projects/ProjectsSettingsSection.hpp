#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/projections/projects/ProjectActions.hpp"
#include "core/projections/projects/ProjectsPaneList.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QLabel;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace dovede::app {

class InvitationsPane;
class SharedEditHandBackBanner;
class ProjectDetailPane;
class ProjectsListRow;
class RecentlyDeletedPane;

// The Projects tab of Settings: the shared projects grouped by owner in a sidebar, with the
// invitations above them and the recently deleted below; the chosen entry's detail beside
// it; the "…" menu of the selected project's lifecycle actions; the notice after a move;
// what was typed into projects that can no longer be opened, handed back; and the store's
// last error under the box. Rows are kept by entry and updated in place.
// The lifecycle and create sheets open through the shell's sheet table, over the window.
class ProjectsSettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit ProjectsSettingsSection(const ProjectsPaneStores& stores, QWidget* parent = nullptr);

    // Re-reads everything from the stores; called on every change they announce.
    void refresh();

    const ProjectsPaneList& list() const { return list_; }
    std::optional<ProjectsPaneSelection> shownSelection() const;
    ProjectsListRow* row(const ProjectsPaneSelection& entry) const;
    // The entries' rows in sidebar order.
    std::vector<ProjectsListRow*> rowsInOrder() const;
    QWidget* sidebar() const { return sidebar_; }
    QToolButton* actionsButton() const { return actions_; }
    QToolButton* newProjectButton() const { return plus_; }
    QWidget* detail() const { return detail_; }
    QLabel* errorLine() const { return error_; }
    QLabel* noticeLine() const { return notice_; }
    // What was typed into projects that can no longer be opened, handed back: shown above
    // the projects while there is any.
    SharedEditHandBackBanner* strandedHandBacks() const { return strandedBanner_; }

    void select(const ProjectsPaneSelection& entry);
    // Opens the lifecycle sheet of the kind for the project, a new one for every ask.
    void requestLifecycle(UUID workspaceID, ProjectActionItem::Kind kind);
    void setMoveNotice(std::optional<std::string> notice);
    // The create sheet, from the "plus" button and the empty state.
    void showCreateProject();
    // A move's completion notice, handed to the Projects panes shown in `window`: the
    // lifecycle sheet reports there, whoever asked for it.
    static void showMoveNotice(QWidget& window, const std::string& notice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The bottom bar stands at the foot of the sidebar column; when that foot is below the
    // visible part of the settings page, the bar rises to the page's visible bottom (never
    // over the list), so its "plus" is in reach without scrolling the tabs away.
    void placeFooter();
    void watchPage();
    void rebuildSidebar(const std::optional<ProjectsPaneSelection>& shown);
    void rebuildDetail(const std::optional<ProjectsPaneSelection>& shown);
    void dropDetail();
    void rebuildMenu(const std::optional<ProjectsPaneSelection>& shown);
    ProjectActions actionsFor(const SharedWorkspace& workspace) const;

    ProjectsPaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    ProjectsPaneList list_;
    std::optional<ProjectsPaneSelection> selection_;
    std::vector<ProjectsPaneSelection> order_;
    // The project open in the window at the last refresh, and the entries listed when it
    // became the open one: a project created since is new beside them.
    std::optional<UUID> openWorkspace_;
    std::optional<std::vector<ProjectsPaneSelection>> orderWhenOpened_;
    // The store's shared workspaces by id, in its order, as last read; none before the
    // first read.
    std::optional<std::vector<UUID>> workspaceIDs_;
    std::optional<std::string> moveNotice_;

    QWidget* noticeBox_;
    QLabel* notice_;
    QWidget* stranded_;
    SharedEditHandBackBanner* strandedBanner_;
    QWidget* sidebar_;
    QVBoxLayout* entries_;
    QLabel* noProjects_;
    QToolButton* plus_;
    QWidget* sideColumn_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* footerSpace_ = nullptr;
    QPointer<QWidget> pageViewport_;
    QToolButton* actions_;
    QVBoxLayout* detailHolder_;
    QWidget* detail_ = nullptr;
    QLabel* error_;
    std::unordered_map<ProjectsPaneSelection, ProjectsListRow*> rows_;
    std::map<std::string, QLabel*> headings_;
};

}  // namespace dovede::app
