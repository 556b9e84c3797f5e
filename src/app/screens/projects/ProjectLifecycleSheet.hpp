#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/projects/ProjectLifecycleRequest.hpp"
#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/teams/SharedTeam.hpp"
#include "core/models/teams/WorkspaceBillingOwner.hpp"
#include "core/projections/projects/ProjectMoveChoice.hpp"
#include "core/projections/projects/WorkspaceMoveDestination.hpp"
#include "core/support/concurrency/Task.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

// The sheet that leaves, deletes (after the name is typed), hands over or moves one shared
// project. Leave, delete and transfer close the sheet first and then start the store's
// operation, whose failure the pane shows from the store's last error; the move waits for
// its outcome with the sheet open. No confirm button answers Return; Escape cancels.
class ProjectLifecycleSheet : public QDialog {
    Q_OBJECT

public:
    ProjectLifecycleSheet(ProjectsPaneStores stores, SharedWorkspace workspace,
                          ProjectActionItem::Kind mode, std::function<void(std::string)> onMoved,
                          QWidget* parent = nullptr);

    ProjectActionItem::Kind mode() const { return mode_; }
    const UUID& workspaceID() const { return workspace_.id; }
    // Re-reads the working flag, the teams and the owners.
    void refresh();

    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* secondConfirmButton() const { return secondConfirm_; }
    QLineEdit* nameField() const { return nameField_; }
    const ProjectMoveChoice& moveChoice() const { return move_; }
    // The destination and member rows, in order.
    const std::vector<QPushButton*>& choiceRows() const { return choices_; }
    QLabel* errorLine() const { return error_; }
    QLabel* warningBox() const { return warning_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLeave(QVBoxLayout* column);
    void buildDelete(QVBoxLayout* column);
    void buildTransfer(QVBoxLayout* column);
    void buildMove(QVBoxLayout* column);
    QPushButton* choiceRow(const QString& label, QWidget* parent);
    void runAndClose(Task<bool> operation);
    void performMove();
    void refreshMove();

    ProjectsPaneStores stores_;
    SharedWorkspace workspace_;
    ProjectActionItem::Kind mode_;
    std::function<void(std::string)> onMoved_;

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
