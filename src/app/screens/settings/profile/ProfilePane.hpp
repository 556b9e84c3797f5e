#pragma once

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "app/screens/settings/profile/ProfilePaneStores.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dovede::app {

// The Profile tab: the signed-in account's e-mail and its display name. A save goes first
// to the account server, then to the viewer's person in the open project, which it writes
// only while the account and project it started in are still open. The field is refilled
// when the pane opens and whenever the viewer's person or the server's profile name
// changes, except while a save is in flight.
class ProfilePane : public QWidget {
    Q_OBJECT

public:
    explicit ProfilePane(const ProfilePaneStores& stores, QWidget* parent = nullptr);
    ~ProfilePane() override;

    QLabel* emailLabel() const { return email_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* saveButton() const { return save_; }
    // Empty while there is no message.
    QLabel* statusLabel() const { return status_; }
    bool isSaving() const { return isSaving_; }
    // Not saving, the trimmed name not blank and not the name last loaded or saved.
    bool canSave() const;

    // Return in the field and the button: does nothing unless `canSave`.
    void saveName();
    // Fills the field from the name sources in their order, clearing the message.
    void syncName();

private:
    void refreshControls();
    void setStatus(std::optional<std::string> status);
    void storeChanged();
    void sessionChanged();

    ProfilePaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    std::shared_ptr<void> sessionSubscription_;
    QLabel* email_;
    QLineEdit* name_;
    QPushButton* save_;
    QLabel* status_;
    std::string savedName_;
    bool isSaving_ = false;
    // What the refills watch, as last seen.
    std::optional<PersonID> viewerPersonID_;
    std::optional<std::string> profileDisplayName_;
};

}  // namespace dovede::app
