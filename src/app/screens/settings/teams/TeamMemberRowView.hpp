#pragma once

#include <QWidget>

#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/models/teams/TeamMemberRow.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

// One member of a team card's roster: the name, the role chip and, for an owner viewing
// it, the role change (or the sole owner's disabled note). A reload hands the row its new
// value and only what changed is redrawn.
class TeamMemberRowView : public QWidget {
    Q_OBJECT

public:
    explicit TeamMemberRowView(QWidget* parent = nullptr);

    void setRow(const TeamMemberRow& row, bool busy);
    const TeamMemberRow& row() const { return row_; }

Q_SIGNALS:
    void roleChangeRequested(const UUID& userID, SharedWorkspaceRole role);

private:
    TeamMemberRow row_;
    bool busy_ = false;
    bool shown_ = false;
    QLabel* name_;
    QLabel* chip_;
    QPushButton* change_;
};

}  // namespace dovede::app
