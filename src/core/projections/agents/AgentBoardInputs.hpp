#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/responsibility/AgentOwnershipBasis.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/agents/tasks/AgentViewer.hpp"
#include "core/models/headsup/HeadsUpRows.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/agents/AgentBoardAvailability.hpp"
#include "core/models/agents/AgentBoardFreshness.hpp"
#include "core/models/agents/AgentBoardRequest.hpp"
#include "core/models/agents/AgentWorkByTask.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {

// Everything one agents board is built from. The store keeps the last inputs with the
// board built from them and rebuilds only when newly gathered inputs differ.
struct AgentBoardInputs {
    WorkspaceSnapshot snapshot;
    // The snapshot's work states, shared with the board's records.
    AgentWorkByTask agentWork;
    // The tasks allowed onto the board: nothing else is ever titled on it.
    std::unordered_set<WorkItemID> eligibleIDs;
    AgentOwnershipBasis ownership;
    AgentViewer viewer;
    AgentBoardAvailability availability;
    AgentBoardFreshness freshness;
    Instant asOf;
    std::string locale;
    TimeZone timeZone;
    AgentDoneWindow doneWindow = AgentDoneWindow::day;
    std::optional<AgentProvider> provider;
    std::optional<WorkItemID> selectedTaskID;
    // Rows the caller already computed; absent means they are computed for the board.
    std::optional<HeadsUpRows> headsUp;
    // Each person whose name another of the project shares, as screens name her apart
    // (`PersonNamePresentation::Names::toldApartTexts`): who a blocker waits on is named so.
    std::unordered_map<PersonID, std::string> toldApartNames;

    // Takes the request's done window, filter, selection, locale and zone.
    void apply(const AgentBoardRequest& request) {
        doneWindow = request.doneWindow;
        provider = request.provider;
        selectedTaskID = request.selectedTaskID;
        locale = request.locale;
        timeZone = request.timeZone;
    }

    friend bool operator==(const AgentBoardInputs&, const AgentBoardInputs&) = default;
};

}  // namespace dovede
