#pragma once

#include <QWidget>

#include <map>
#include <string>

#include "app/screens/settings/teams/TeamsPaneStores.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/identity/Uuid.hpp"

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class TeamCard;

// The Teams tab: the signed-in user's teams, one card each, kept by team id so a card keeps
// what was typed in it across reloads; the empty and unavailable states; and the sheet that
// creates a team. It starts no load of its own: the section's entry and every team change
// reload the teams.
class TeamsPane : public QWidget {
    Q_OBJECT

public:
    explicit TeamsPane(const TeamsPaneStores& stores, QWidget* parent = nullptr);
    ~TeamsPane() override;

    // Re-reads the store: the body for the teams' state, each card's team and flags.
    void refresh();

    QPushButton* newTeamButton() const { return newTeam_; }
    TeamCard* card(const UUID& teamID) const;
    int cardCount() const { return static_cast<int>(cards_.size()); }
    QLabel* stateMessage() const { return message_; }
    // The open create sheet and its parts; none while it is closed.
    QDialog* createSheet() const { return sheet_; }
    QLineEdit* createNameField() const { return sheetName_; }
    QPushButton* createButton() const { return sheetCreate_; }
    QLabel* createError() const { return sheetError_; }
    const UUID& createKey() const { return createKey_; }
    // The leave question open over the pane; none while none is.
    QDialog* leaveQuestion() const { return leaveQuestion_; }

    // The "New Team" action: a blank sheet with a fresh creation key.
    void openCreateSheet();

private:
    void createTeam();
    void askToLeave(TeamCard* card);
    void refreshSheet();

    TeamsPaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    QVBoxLayout* layout_;
    QPushButton* newTeam_;
    QWidget* messageCard_;
    QLabel* message_;
    std::map<UUID, TeamCard*> cards_;
    QDialog* sheet_ = nullptr;
    QLineEdit* sheetName_ = nullptr;
    QPushButton* sheetCreate_ = nullptr;
    QLabel* sheetError_ = nullptr;
    UUID createKey_ = UUID::random();
    QDialog* leaveQuestion_ = nullptr;
};

}  // namespace dovede::app
