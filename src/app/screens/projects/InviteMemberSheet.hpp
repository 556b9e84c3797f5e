#pragma once

#include "app/kit/sheets/KitSheet.hpp"

#include <functional>
#include <string>

#include "app/screens/projects/ProjectsPaneStores.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dovede::app {

// Invites one address to a shared project: sends the trimmed address, closes once the
// server took it (telling `onSent` the address) and keeps the address with the refusal
// under it otherwise.
class InviteMemberSheet : public KitSheet {
    Q_OBJECT

public:
    InviteMemberSheet(const ProjectsPaneStores& stores, SharedWorkspace workspace, std::function<void(std::string)> onSent,
                      QWidget* parent = nullptr);

    void send();
    void refresh();
    QLineEdit* emailField() const { return email_; }
    QPushButton* sendButton() const { return send_; }
    QLabel* errorLine() const { return error_; }

private:
    ProjectsPaneStores stores_;
    SharedWorkspace workspace_;
    std::function<void(std::string)> onSent_;
    WorkspaceStoreSubscription subscription_;
    QLineEdit* email_;
    QLabel* error_;
    QPushButton* send_;
};

}  // namespace dovede::app
