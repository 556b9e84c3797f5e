#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/projections/projects/ProjectActions.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class InviteMemberSheet;
class ProjectAgentReporting;

// One shared project in the Projects pane: who owns it, the viewer's role and its task
// setup, its members and pending invitations with the invite sheet, and its main lifecycle
// action with the reason it is disabled. Built for one workspace; `update` redraws it for
// the same workspace's newer record.
class ProjectDetailPane : public QWidget {
    Q_OBJECT

public:
    ProjectDetailPane(const ProjectsPaneStores& stores, SharedWorkspace workspace, ProjectActions actions,
                      std::function<void(ProjectActionItem::Kind)> onAction, QWidget* parent = nullptr);

    const UUID& workspaceID() const { return workspace_.id; }
    void update(const SharedWorkspace& workspace, const ProjectActions& actions);

    QPushButton* primaryButton() const { return primary_; }
    QLabel* primaryReason() const { return primaryReason_; }
    QPushButton* inviteButton() const { return invite_; }
    InviteMemberSheet* inviteSheet() const { return inviteSheet_; }
    // The first project's agent reporting; none for a workspace without a project.
    ProjectAgentReporting* agentReporting() const { return reporting_; }
    void openInviteSheet();
    // The member and invitation rows' texts: "name|second line|role".
    QStringList memberRowTexts() const;

private:
    void rebuild();
    void placeAgentReporting(QVBoxLayout* column);

    ProjectsPaneStores stores_;
    SharedWorkspace workspace_;
    ProjectActions actions_;
    // The members' shown names, in member order, as last drawn.
    std::vector<std::string> memberNames_;
    std::function<void(ProjectActionItem::Kind)> onAction_;
    std::optional<std::string> inviteSuccess_;
    // The last confirmation shown, whose room stays once it is cleared.
    std::optional<std::string> keptFooter_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
    QPushButton* primary_ = nullptr;
    QLabel* primaryReason_ = nullptr;
    QPushButton* invite_ = nullptr;
    InviteMemberSheet* inviteSheet_ = nullptr;
    // Kept across rebuilds, so a turn-on in flight and its refusal stay.
    ProjectAgentReporting* reporting_ = nullptr;
    QStringList memberRows_;
};

}  // namespace dovede::app
