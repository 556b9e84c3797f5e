#pragma once

#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/screens/projects/ProjectLifecycleRequest.hpp"
#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/projections/projects/ProjectActions.hpp"
#include "core/projections/projects/ProjectsPaneList.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QDialog;
class QLabel;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace dovede::app {

class CreateProjectSheet;
class InvitationsPane;
class ProjectDetailPane;
class ProjectLifecycleSheet;
class ProjectsListRow;
class RecentlyDeletedPane;

// The Projects tab of Settings: the shared projects grouped by owner in a sidebar, with the
// invitations above them and the recently deleted below; the chosen entry's detail beside
// it; the "…" menu of the selected project's lifecycle actions; the lifecycle sheet, which
// turns into the gone notice when its project leaves the list; and the store's last error
// under the box. Rows are kept by entry and updated in place.
class ProjectsSettingsSection : public QWidget {
    Q_OBJECT

public:
    explicit ProjectsSettingsSection(ProjectsPaneStores stores, QWidget* parent = nullptr);
    ~ProjectsSettingsSection() override;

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
    ProjectLifecycleSheet* lifecycleSheet() const;
    QDialog* goneSheet() const;
    CreateProjectSheet* createSheet() const;

    void select(const ProjectsPaneSelection& entry);
    // Opens the lifecycle sheet for the kind on the shown project.
    void requestLifecycle(UUID workspaceID, ProjectActionItem::Kind kind);
    void setMoveNotice(std::optional<std::string> notice);
    // The create sheet, from the "plus" button and the empty state.
    void showCreateProject();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildSidebar(const std::optional<ProjectsPaneSelection>& shown);
    void rebuildDetail(const std::optional<ProjectsPaneSelection>& shown);
    void dropDetail();
    void rebuildMenu(const std::optional<ProjectsPaneSelection>& shown);
    void followLifecycleRequest();
    void showGoneSheet();
    ProjectActions actionsFor(const SharedWorkspace& workspace) const;

    ProjectsPaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    ProjectsPaneList list_;
    std::optional<ProjectsPaneSelection> selection_;
    std::vector<ProjectsPaneSelection> order_;
    std::optional<ProjectLifecycleRequest> lifecycleRequest_;
    std::optional<std::string> moveNotice_;

    QWidget* noticeBox_;
    QLabel* notice_;
    QWidget* sidebar_;
    QVBoxLayout* entries_;
    QLabel* noProjects_;
    QToolButton* plus_;
    QToolButton* actions_;
    QVBoxLayout* detailHolder_;
    QWidget* detail_ = nullptr;
    QLabel* error_;
    std::unordered_map<ProjectsPaneSelection, ProjectsListRow*> rows_;
    std::map<std::string, QLabel*> headings_;
    QPointer<ProjectLifecycleSheet> lifecycleSheet_;
    QPointer<QDialog> goneSheet_;
    QPointer<CreateProjectSheet> createSheet_;
};

}  // namespace dovede::app
