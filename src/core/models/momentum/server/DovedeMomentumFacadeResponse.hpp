#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/momentum/server/DovedeMomentumPrivacyStatus.hpp"
#include "core/models/momentum/server/DovedeMomentumTaskRow.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamMemberRow.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamSummary.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// The server's momentum view of one project at a moment: who blocks the viewer, whom the
// viewer blocks, the team's pressure and how each view was served. Read only.
struct DovedeMomentumFacadeResponse {
    std::string workspaceID;
    std::string projectID;
    Instant asOf;
    std::vector<DovedeMomentumTaskRow> tasksBlockingYou;
    std::vector<DovedeMomentumTaskRow> tasksYoureBlocking;
    std::vector<DovedeMomentumTeamMemberRow> teamMembers;
    std::optional<DovedeMomentumTeamSummary> teamSummary;
    // Keyed by view name ("self_or_task_view", "team_pressure_view", "team_summary_view").
    std::map<std::string, DovedeMomentumPrivacyStatus> privacy;

    static constexpr auto members = std::tuple{
        &DovedeMomentumFacadeResponse::workspaceID, &DovedeMomentumFacadeResponse::projectID,
        &DovedeMomentumFacadeResponse::asOf, &DovedeMomentumFacadeResponse::tasksBlockingYou,
        &DovedeMomentumFacadeResponse::tasksYoureBlocking, &DovedeMomentumFacadeResponse::teamMembers,
        &DovedeMomentumFacadeResponse::teamSummary, &DovedeMomentumFacadeResponse::privacy
    };

    friend bool operator==(const DovedeMomentumFacadeResponse&, const DovedeMomentumFacadeResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::DovedeMomentumFacadeResponse);
