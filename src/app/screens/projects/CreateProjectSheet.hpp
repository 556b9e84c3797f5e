#pragma once

#include "app/kit/sheets/KitSheet.hpp"

#include <optional>
#include <string>
#include <vector>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/identity/Uuid.hpp"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace dovede::app {

class KitAlert;

// Starts a new shared project: its name, task setup, owner and whether agents report into
// it, which turns reporting on for the project the creation answered with. The demo
// button below creates the local demo project instead. Built afresh for every showing.
class CreateProjectSheet : public KitSheet {
    Q_OBJECT

public:
    // The name field opens holding `name`.
    explicit CreateProjectSheet(const ProjectsPaneStores& stores, QWidget* parent = nullptr,
                                const std::string& name = {});

    // The create button and Return in the name field.
    void create();
    void createDemoProject();
    void refresh();
    // How the creation of `name` ended: refused with a sentence (the sheet stays, with
    // everything chosen), created (the sheet closes), or created with reporting left off
    // for a reason (the sheet stays with that sentence and only "Done").
    void showCreationAnswer(const std::string& name, std::optional<std::string> createError,
                            std::optional<std::string> reportingReason);

    QLineEdit* nameField() const { return name_; }
    QPushButton* createButton() const { return create_; }
    QPushButton* dismissButton() const { return dismiss_; }
    QPushButton* demoButton() const { return demo_; }
    QCheckBox* agentsBox() const { return agents_; }
    QAbstractButton* boardModeCard(ProjectBoardMode mode) const;
    // The owner rows, "Just me" first; none when there is no team to choose.
    const std::vector<QPushButton*>& ownerRows() const { return ownerRows_; }
    QWidget* ownerPicker() const { return ownerPicker_; }
    QToolButton* helpButton() const { return helpButton_; }
    QFrame* helpPopup() const { return help_; }
    KitAlert* agentsConfirmation() const { return confirmation_; }
    QLabel* errorLine() const { return error_; }
    QLabel* createdWithoutReportingLine() const { return withoutReporting_; }

private:
    // The sheet's parts, top to bottom, each added to the column.
    void addHeading(QVBoxLayout* column);
    void addNameField(QVBoxLayout* column);
    void addOwnerPicker(QVBoxLayout* column);
    void addBoardModeChoice(QVBoxLayout* column);
    void addAgentsChoice(QVBoxLayout* column);
    void addMessagesAndButtons(QVBoxLayout* column);
    void addDemoProject(QVBoxLayout* column);
    bool isWorking() const;
    bool canCreate() const;
    void confirmAgents();
    void createProject();
    void rebuildOwners();
    void showHelp();

    ProjectsPaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    ProjectBoardMode boardMode_ = ProjectBoardMode::personal;
    std::optional<UUID> ownerTeamID_;
    std::optional<std::string> createError_;
    std::optional<std::string> createdWithoutReporting_;
    bool isCreating_ = false;
    std::vector<std::optional<UUID>> ownerChoices_;

    QLineEdit* name_;
    QWidget* ownerPicker_;
    QVBoxLayout* ownerList_;
    std::vector<QPushButton*> ownerRows_;
    QToolButton* helpButton_;
    QFrame* help_ = nullptr;
    QPushButton* personal_;
    QPushButton* collective_;
    QCheckBox* agents_;
    QLabel* error_;
    QLabel* withoutReporting_;
    QPushButton* dismiss_;
    QPushButton* create_;
    QPushButton* demo_;
    KitAlert* confirmation_ = nullptr;
};

}  // namespace dovede::app
