#pragma once

#include <QWidget>

#include <map>
#include <optional>
#include <string>

#include "app/screens/settings/teams/TeamsPaneStores.hpp"
#include "core/models/teams/CompanyLinkAffordance.hpp"
#include "core/models/teams/SharedTeam.hpp"
#include "core/support/concurrency/Task.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class ShellCard;
class TeamMemberRowView;

// One team of the Teams pane with all its controls. The card never changes the team
// itself: each control starts a store change, whose sentence (on a failure) shows on the
// card, and the reloaded team arrives through `setTeam`. The typed address, the notice
// and the error stay while the card stays in the list. The roster's rows are kept by
// member and updated in place; the controls under it are drawn anew.
class TeamCard : public QWidget {
    Q_OBJECT

public:
    TeamCard(const TeamsPaneStores& stores, SharedTeam team, QWidget* parent = nullptr);

    const SharedTeam& team() const { return team_; }
    // Shows the team as reloaded; nothing is redrawn when it did not change.
    void setTeam(SharedTeam team);
    // Re-reads the working flag and the viewer.
    void refreshState();

    QLineEdit* inviteField() const { return inviteField_; }
    QPushButton* button(const QString& objectName) const;
    const std::optional<std::string>& cardError() const { return cardError_; }
    const std::optional<std::string>& cardNotice() const { return cardNotice_; }
    // Leaves the team, once the user confirmed.
    void leave();

Q_SIGNALS:
    // "Leave team" was pressed: the pane asks first, with the leave affordance's texts.
    void leaveRequested(const SharedTeam& team);

private:
    // What the controls under the roster show; they are drawn anew only when it changes.
    struct ControlsShown {
        bool owner = false;
        bool busy = false;
        TeamCreationPolicy policy{};
        CompanyLinkAffordance link;
        std::vector<SharedTeamInvite> pending;
        // The leave control's state; its question's wording is read when it is asked.
        bool mayLeave = false;
        std::optional<std::string> leaveDisabledReason;
        std::optional<std::string> notice;
        std::optional<std::string> error;
        friend bool operator==(const ControlsShown&, const ControlsShown&) = default;
    };

    // Shows the team: the headline and the roster in place, the controls anew.
    void rebuild();
    void updateRoster(bool busy);
    void rebuildControls(ControlsShown shown);
    void run(Task<std::optional<std::string>> change, bool isInvitation);
    QPushButton* plainButton(const QString& title, const QString& objectName, const QColor& color, double points);
    bool working() const;

    TeamsPaneStores stores_;
    SharedTeam team_;
    std::optional<ControlsShown> controlsShown_;
    std::optional<std::string> cardError_;
    std::optional<std::string> cardNotice_;
    std::optional<UUID> shownViewer_;
    bool shownWorking_ = false;
    ShellCard* card_;
    QVBoxLayout* body_;
    QWidget* content_;
    QLabel* name_;
    QLabel* summary_;
    QWidget* roster_;
    QVBoxLayout* rosterLayout_;
    std::map<UUID, TeamMemberRowView*> rows_;
    QWidget* controls_ = nullptr;
    QLineEdit* inviteField_ = nullptr;
    QString inviteEmail_;
};

}  // namespace dovede::app
