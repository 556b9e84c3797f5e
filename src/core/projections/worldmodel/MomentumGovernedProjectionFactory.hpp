#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/momentum/MomentumWorldModelState.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedProjection.hpp"

// The governed momentum screen's content for the open project. A shared project's rows are
// the server's ranked answer, titled and named from the snapshot; a local project's are
// factual: read from the snapshot alone, longest wait first, with no scores or ranks.
namespace dovede::MomentumGovernedProjectionFactory {

struct FactualRows {
    std::vector<MomentumFactualTaskRow> blockingYou;
    // The rows that wait on the viewer; empty without a viewer.
    std::vector<MomentumFactualTaskRow> youreBlocking;
};

// Each person of `toldApartNames` (whose name another of the project shares) is named in
// the server's rows and team as she is told apart (`PersonNamePresentation`).
MomentumGovernedProjection projection(const MomentumWorldModelState& state, const MomentumProjectMode& projectMode,
                                      const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& currentUserID,
                                      const std::unordered_map<PersonID, std::string>& toldApartNames = {});

FactualRows factualRows(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& currentUserID);

// How many factual rows wait on the viewer (the count of `factualRows(…).youreBlocking`,
// without building the rows): the sidebar's Vizaduze badge.
std::size_t youreBlockingCount(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& currentUserID);

// The server's rows in its order, each titled as the snapshot allows.
std::vector<MomentumGovernedTaskRow> governedRows(const std::vector<DovedeMomentumTaskRow>& rows,
                                                  const WorkspaceSnapshot& snapshot,
                                                  const std::unordered_map<PersonID, std::string>& toldApartNames = {});

// The snapshot's names of the members it knows; a later repeat replaces an earlier one.
std::unordered_map<PersonID, std::string> memberNames(
    const std::optional<std::vector<DovedeMomentumTeamMemberRow>>& members, const WorkspaceSnapshot& snapshot,
    const std::unordered_map<PersonID, std::string>& toldApartNames = {});

// Every secondary surface, closed until the server offers a contract for it.
const std::map<MomentumSecondarySurface, MomentumSecondarySurfaceState>& gatedSecondarySurfaces();

// A view's availability as the governed sections read it; not applicable when the answer
// did not report the view.
MomentumWorldModelAvailability modeAvailability(const MomentumWorldModelState& state, MomentumWorldModelMode mode);

}  // namespace dovede::MomentumGovernedProjectionFactory
