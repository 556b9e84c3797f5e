#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "core/models/connections/AgentConsent.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dovede::app {
class SelectableAddressText;
}  // namespace dovede::app

namespace dovede {
class ConnectionsStore;
class TaskScope;
}  // namespace dovede

namespace dovede::app {

// The review of an outside app's request to connect, for one link and one account: it
// reads the request, shows who asks, for which project and where the browser goes back,
// lets the person name the agent and choose permissions, and sends the decision. After
// an approval or a decline it opens the return address through `openURL` (which answers
// whether it opened). Close and Escape do nothing while a read or decision runs.
class AgentConsentSheet : public QDialog {
    Q_OBJECT

public:
    enum class Phase { loading, reviewing, working, decided, problem };

    struct Stores {
        ConnectionsStore& connections;
        TaskScope& tasks;
        std::function<Instant()> now;
        std::function<bool(const std::string& url)> openURL;
    };

    AgentConsentSheet(Stores stores, UUID authorizationID, UUID accountID, std::string email,
                      QWidget* parent = nullptr);
    ~AgentConsentSheet() override;

    Phase phase() const { return phase_; }
    const UUID& authorizationID() const { return authorizationID_; }
    const UUID& accountID() const { return accountID_; }
    QLabel* message() const { return message_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* approveButton() const { return approve_; }
    QPushButton* declineButton() const { return decline_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* returnButton() const { return return_; }
    // The return address and its Copy, shown while the browser has not opened it: the
    // person then hands it over by hand.
    SelectableAddressText* returnAddress() const { return returnAddress_; }
    QPushButton* copyReturnButton() const { return copyReturn_; }
    QCheckBox* scopeToggle(const std::string& scope) const;

    void reject() override;

private:
    void load();
    void decide(bool approve);
    void openReturn();
    void showPhase(Phase phase);
    void showProblem(const std::string& sentence);
    void refreshButtons();

    Stores stores_;
    UUID authorizationID_;
    UUID accountID_;
    Phase phase_ = Phase::loading;
    std::optional<AgentConsent> consent_;
    std::optional<std::string> returnURL_;
    bool returnOpened_ = false;
    QVBoxLayout* review_;
    QWidget* reviewBox_;
    QLabel* message_;
    QLineEdit* name_;
    QPushButton* approve_;
    QPushButton* decline_;
    QPushButton* close_;
    QPushButton* return_;
    QWidget* returnBlock_;
    SelectableAddressText* returnAddress_ = nullptr;
    QPushButton* copyReturn_;
    std::vector<std::pair<std::string, QCheckBox*>> scopes_;
};

}  // namespace dovede::app
