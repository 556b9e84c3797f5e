#pragma once

#include "app/kit/sheets/KitSheet.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/projections/projects/ProjectActionItem.hpp"
#include "core/projections/projects/ProjectMoveChoice.hpp"
#include "core/projections/projects/WorkspaceMoveDestination.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/teams/WorkspaceOwnerMoveOutcome.hpp"
#include "core/support/concurrency/Task.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

// The sheet that leaves, deletes (after the name is typed), hands over or moves one shared
// project. Leave, delete and transfer close the sheet first and then start the store's
// operation, whose failure the pane shows from the store's last error; the move waits for
// its outcome with the sheet open. The sheet has no default: Return from the name field
// confirms nothing, Return on the button that holds the keys presses it; Escape cancels.
// The project is looked up among the listed shared projects: one that is not there, or
// leaves while the sheet is open (deleted, left or moved away, here or elsewhere), turns
// the sheet into the notice that it is no longer available, which Return closes as well.
class ProjectLifecycleSheet : public KitSheet {
    Q_OBJECT

public:
    ProjectLifecycleSheet(const ProjectsPaneStores& stores, UUID workspaceID, ProjectActionItem::Kind mode,
                          std::function<void(std::string)> onMoved, QWidget* parent = nullptr);

    ProjectActionItem::Kind mode() const { return mode_; }
    const UUID& workspaceID() const { return workspaceID_; }
    // The project no longer listed: the sheet shows the gone notice.
    bool isGone() const { return gone_ != nullptr; }
    // Re-reads the project, the working flag, the teams and the owners.
    void refresh();
    // A move that did not happen: its sentence under the choice, or the server's demand to
    // confirm that the project's remote attachments go. The sheet stays open either way.
    void showMoveAnswer(const WorkspaceOwnerMoveOutcome& outcome);

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* secondConfirmButton() const { return secondConfirm_; }
    QLineEdit* nameField() const { return nameField_; }
    const ProjectMoveChoice& moveChoice() const { return move_; }
    // The destination and member rows, in order.
    const std::vector<QPushButton*>& choiceRows() const { return choices_; }
    QLabel* errorLine() const { return error_; }
    QLabel* warningBox() const { return warning_; }
    QPushButton* closeGoneButton() const { return closeGone_; }

private:
    void buildLeave(QVBoxLayout* column);
    void buildDelete(QVBoxLayout* column);
    void buildTransfer(QVBoxLayout* column);
    void buildMove(QVBoxLayout* column);
    QPushButton* choiceRow(const QString& label, QWidget* parent);
    // Closes the sheet, then runs `operation` on the project's local copy.
    void runAndClose(const std::function<Task<bool>(const ProjectID&)>& operation);
    void performMove();
    void refreshMove();
    std::optional<SharedWorkspace> listedWorkspace() const;
    void showGone();

    ProjectsPaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    UUID workspaceID_;
    // The project as last listed.
    SharedWorkspace workspace_;
    ProjectActionItem::Kind mode_;
    std::function<void(std::string)> onMoved_;

    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* gone_ = nullptr;
    QPushButton* closeGone_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* secondConfirm_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* warning_ = nullptr;
    QVBoxLayout* choiceColumn_ = nullptr;
    std::vector<QPushButton*> choices_;
    std::vector<SharedWorkspaceMember> candidates_;
    std::optional<SharedWorkspaceMember> chosenMember_;
    std::vector<WorkspaceMoveDestination> destinations_;
    ProjectMoveChoice move_;
    // The move's confirm stays disabled from the press until its outcome.
    bool moveInFlight_ = false;
};

}  // namespace dovede::app
