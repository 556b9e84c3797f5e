#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/kit/sheets/KitSheet.hpp"
#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConsent.hpp"
#include "core/models/connections/AgentConsentCallback.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"
#include "app/screens/connections/AgentConsentSheetStores.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace dovede::app {

class SelectableAddressText;
class VisibleMenuLabel;

// The review of an outside app's request to connect, for one link and one account, as a
// sheet of its own over the window: it reads the request, shows who asks, for which
// project and where the browser goes back, lets the person say which app it is, name the
// agent and choose permissions, and sends the decision. After an approval or a decline it
// shows the return address with Copy and hands it to the desktop's opener; it says the
// link was opened only once the opener says so. Close and Escape do nothing while a read
// or decision runs; Return decides only on Approve or Decline itself, with the keys on it,
// never from a field or a box.
class AgentConsentSheet : public KitSheet {
    Q_OBJECT

public:
    // `loading` and `working` run the read and the decision; `problem` is a read that
    // failed, with Try again; `decided` holds the server's answer for good.
    enum class Phase { loading, reviewing, working, decided, problem };

    AgentConsentSheet(const AgentConsentSheetStores& stores, UUID authorizationID, UUID accountID, std::string email,
                      QWidget* parent = nullptr);
    ~AgentConsentSheet() override;

    Phase phase() const { return phase_; }
    const UUID& authorizationID() const { return authorizationID_; }
    const UUID& accountID() const { return accountID_; }
    AgentConnectionClientKind kind() const { return kind_; }
    // The one problem line, in red.
    QLabel* message() const { return message_; }
    QLabel* loadingText() const { return loading_; }
    QProgressBar* loadingIndicator() const { return loadingBar_; }
    // What became of the decision: saved, and whether the return link opened.
    QLabel* outcome() const { return outcome_; }
    QWidget* review() const { return reviewBox_; }
    QLineEdit* nameField() const { return name_; }
    QLabel* reconnectNote() const { return reconnectNote_; }
    VisibleMenuLabel* kindPicker() const { return kindFace_; }
    QPushButton* approveButton() const { return approve_; }
    QPushButton* declineButton() const { return decline_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* tryAgainButton() const { return tryAgain_; }
    QPushButton* returnButton() const { return return_; }
    // The return address and its Copy, shown once the decision is saved whatever the
    // browser does: the person can always hand it over by hand.
    SelectableAddressText* returnAddress() const { return returnAddress_; }
    QPushButton* copyReturnButton() const { return copyReturn_; }
    QCheckBox* scopeToggle(const std::string& scope) const;

    // The app the person says is asking; the name field or the reconnect note follows it.
    void chooseKind(AgentConnectionClientKind kind);

    void reject() override;

private:
    void load();
    void showReview();
    void decide(bool approve);
    void openReturn();
    void setPhase(Phase phase);
    void setProblem(const std::string& sentence);
    void rebuildKindMenu();
    std::set<std::string> chosenScopes() const;
    void refresh();

    AgentConsentSheetStores stores_;
    UUID authorizationID_;
    UUID accountID_;
    Phase phase_ = Phase::loading;
    std::optional<AgentConsent> consent_;
    AgentConnectionClientKind kind_ = AgentConnectionClientKind::other;
    std::optional<AgentConsentCallback> callback_;
    bool returnOpened_ = false;
    // The desktop is trying the return address; Return waits for its answer.
    bool returnOpening_ = false;
    bool addressShown_ = false;
    QWidget* reviewBox_;
    QVBoxLayout* review_;
    QWidget* loadingRow_;
    QProgressBar* loadingBar_;
    QLabel* loading_;
    QLabel* message_;
    QLabel* outcome_;
    VisibleMenuLabel* kindFace_ = nullptr;
    QMenu* kindMenu_ = nullptr;
    QWidget* nameBlock_ = nullptr;
    QLabel* reconnectNote_ = nullptr;
    QLineEdit* name_;
    QPushButton* approve_;
    QPushButton* decline_;
    QPushButton* close_;
    QPushButton* tryAgain_;
    QPushButton* return_;
    QWidget* returnBlock_;
    SelectableAddressText* returnAddress_ = nullptr;
    QPushButton* copyReturn_;
    std::vector<std::pair<std::string, QCheckBox*>> scopes_;
};

}  // namespace dovede::app
