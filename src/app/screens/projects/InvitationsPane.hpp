#pragma once

#include <QWidget>

#include <vector>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/models/teams/InvitationRow.hpp"

class QPushButton;
class QVBoxLayout;

namespace dovede::app {

class SettingsGroup;

// The invitations waiting for the user, each with its accept (or join) button; what an
// acceptance changes comes back through the store.
class InvitationsPane : public QWidget {
    Q_OBJECT

public:
    InvitationsPane(ProjectsPaneStores stores, QWidget* parent = nullptr);

    // Redraws the rows only when they changed; the buttons follow the working flag.
    void update(const std::vector<InvitationRow>& rows);
    const std::vector<QPushButton*>& acceptButtons() const { return accepts_; }
    void accept(const InvitationRow& row);

private:
    ProjectsPaneStores stores_;
    std::vector<InvitationRow> rows_;
    QVBoxLayout* column_;
    SettingsGroup* group_ = nullptr;
    std::vector<QPushButton*> accepts_;
};

}  // namespace dovede::app
