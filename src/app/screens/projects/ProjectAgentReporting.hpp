#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"
#include "core/models/connections/AgentProjectRef.hpp"
#include "core/models/connections/AgentReportingRow.hpp"
#include "core/models/connections/AgentReportingState.hpp"
#include "core/support/identity/Uuid.hpp"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace dovede::app {

class KitAlert;
class SettingsGroup;

// "Agent reporting" in a shared project's detail: whether outside AI apps may report into
// the project and which are connected, the owner's one-way "Turn On…" behind a
// confirmation, and "Retry" when the state could not be read. It keeps only its own
// request's progress and refusal; everything else is read afresh on `refresh`.
class ProjectAgentReporting : public QWidget {
    Q_OBJECT

public:
    // What the group reads and starts; the detail pane makes it over the stores.
    struct Source {
        // None when the project's state has not been read yet.
        std::function<std::optional<AgentReportingState>(const UUID& projectID)> state;
        std::function<std::vector<AgentConnection>()> connections;
        // The server project id of the open shared project, if any.
        std::function<std::optional<UUID>()> openProjectID;
        std::function<bool()> isSignedIn;
        // Turns reporting on and answers with none, or the sentence of why not.
        std::function<void(AgentProjectRef, std::function<void(std::optional<std::string>)>)> enable;
        // Reads every project's state again.
        std::function<void()> reread;
        // Shows the project's connections on the Connections tab; given the server
        // project id. Without it the link is not offered.
        std::function<void(const UUID& projectID)> manageConnections;
    };

    ProjectAgentReporting(Source source, AgentProjectRef project, std::string projectName, QWidget* parent = nullptr);

    const AgentProjectRef& project() const { return project_; }
    void setProjectName(std::string name);
    void refresh();

    const AgentReportingRow& row() const { return row_; }
    QWidget* statusRow() const { return statusRow_; }
    QProgressBar* checkingIndicator() const { return checking_; }
    QLabel* statusWord() const { return status_; }
    QPushButton* controlButton() const { return button_; }
    QLabel* detailLine() const { return detail_; }
    // "Manage in Connections", beside the detail line of the open project that reports.
    QPushButton* manageButton() const { return manage_; }
    QLabel* footnoteLine() const { return footnote_; }
    QLabel* errorLine() const { return error_; }
    KitAlert* confirmation() const { return confirmation_; }

private:
    void activate();
    void confirmTurnOn();
    void turnOn();

    Source source_;
    AgentProjectRef project_;
    std::string name_;
    AgentReportingRow row_;
    bool isTurningOn_ = false;
    std::optional<std::string> turnOnError_;

    QWidget* statusRow_;
    QProgressBar* checking_;
    QWidget* dot_;
    QLabel* status_;
    QPushButton* button_;
    QLabel* detail_;
    QPushButton* manage_;
    QLabel* footnote_;
    QLabel* error_;
    KitAlert* confirmation_ = nullptr;
};

}  // namespace dovede::app
