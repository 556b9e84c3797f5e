#pragma once

#include "app/kit/sheets/KitSheet.hpp"
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/models/connections/AgentConnectorRoute.hpp"
#include "core/models/connections/AgentSheetOutcome.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/projections/connections/AgentConnectionWait.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "app/screens/connections/AgentConnectSheetStores.hpp"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dovede {
class TaskScope;
}  // namespace dovede

namespace dovede::app {

class KitAlert;

// The sheet that connects one outside AI app to one shared project. It drives the connect
// machine: reads the project's setup and the connections that already exist, shows the
// app's guide with its copy and add controls while it watches for the new connection, and
// says what came of it; where agent reporting is off it offers to turn it on or to create
// a project for agents. Escape and "Close" close it in every phase; closing cancels the
// watch, while a turn-on or creation already sent runs to its end in the store's tasks.
class AgentConnectSheet : public KitSheet {
    Q_OBJECT

public:
    // Which copy control reads "Copied": the name row, the URL row (also after an add
    // button copied the URL), the setup prompt, or the copy line of one step.
    struct Copied {
        enum class Kind { name, url, prompt, step };
        Kind kind = Kind::url;
        int step = 0;
        friend bool operator==(const Copied&, const Copied&) = default;
    };

    // How long the sheet watches for the new connection, and how often it looks.
    static constexpr double watchSeconds = 60;
    static constexpr double watchInterval = 3;

    AgentConnectSheet(const AgentConnectSheetStores& stores, AgentConnectionClientKind kind, std::optional<UUID> projectID,
                      QWidget* parent = nullptr);
    ~AgentConnectSheet() override;

    AgentConnectionClientKind kind() const { return kind_; }
    const AgentConnectionWait::State& flow() const { return flow_; }
    const std::optional<Copied>& copied() const { return copied_; }
    bool isWorking() const { return isWorking_; }
    QLabel* title() const { return title_; }
    QPushButton* dismissButton() const { return dismiss_; }
    // The turn-on or create confirmation open over the sheet; none while none is.
    KitAlert* question() const;

    // The project the machine's ticket names, as the store binds it now.
    std::optional<SharedWorkspaceProjectBinding> project() const;

    void reject() override;

private:
    void feed(const AgentConnectionWait::Event& event);
    // Asks the machine what it needs next and starts that read under the current run.
    void advance();
    // A new run: the machine takes the event, "Copied" goes, and the previous run's reads
    // are cancelled.
    void restart(const AgentConnectionWait::Event& event);
    void checkStatus();
    void apply(std::function<Task<std::pair<AgentSheetOutcome, bool>>()> work);
    void askToTurnOn();
    void askToCreateProject();
    void copy(const std::string& text, Copied identity);
    void add(const AgentConnectorRoute& route);
    void render();
    void renderReportingOff(AgentReportingOff reason);
    void renderGuidance(const AgentConnectionSetup& setup, const AgentConnectionWait::Wait& wait);
    QPushButton* copyButton(const QString& name, Copied identity, const std::string& text, const QString& label);

    AgentConnectSheetStores stores_;
    AgentConnectionClientKind kind_;
    AgentConnectionWait::State flow_;
    std::optional<Copied> copied_;
    bool isWorking_ = false;
    std::optional<std::string> actionError_;
    QString newProjectName_;
    QLabel* title_;
    QWidget* content_;
    QVBoxLayout* contentLayout_;
    QPushButton* dismiss_;
    QPointer<KitAlert> question_;
    // The reads of the current run; replaced (and so cancelled) by each new run.
    std::unique_ptr<TaskScope> run_;
};

}  // namespace dovede::app
