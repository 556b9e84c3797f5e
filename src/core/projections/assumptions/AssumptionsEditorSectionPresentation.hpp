#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/assumptions/AssumptionState.hpp"
#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/projections/assumptions/ExistingAssumptionRowContent.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {
struct WorkspaceSnapshot;
}

// The "Assumptions" part of the task form: the assumptions already linked to the edited
// task, and the draft rows typed for it.
namespace dovede::AssumptionsEditorSectionPresentation {

inline constexpr const char* sectionTitle = "Assumptions";
inline constexpr const char* addTitle = "Add assumption";
inline constexpr const char* assumptionLabel = "Assumption";
inline constexpr const char* assumptionPrompt = "What are we assuming?";
inline constexpr const char* leaderLabel = "Leader";

// The snapshot's assumptions linked to the task, newest first, without expired ones;
// none in the composer, where there is no task yet.
std::vector<Assumption> linkedAssumptions(const WorkspaceSnapshot& snapshot, const std::optional<WorkItemID>& itemID);

// The first affected person with a name: a shared member's display name (by person),
// else the person's own name; empty when none has one.
std::string bossName(const Assumption& assumption, const std::unordered_map<PersonID, std::string>& memberNames,
                     const std::unordered_map<PersonID, Person>& people);

// "<leader> · <state>", or the state alone without a leader.
std::string subtitle(const std::string& bossName, const AssumptionState& state);

// Blocking states pause, clearing states check, neutral states show nothing.
std::optional<AssumptionStateIcon> stateIcon(const AssumptionState& state);

// The linked assumptions' rows, each leader named by `bossName`; one of `toldApartNames`
// (whose name another of the project shares, a person with no account too) as she is
// told apart there (`PersonNamePresentation`). Before them, newest first as they are, the
// rows typed for the task among `owed` (the open project's typed writes the server has not
// taken yet), each an owed row whose subtitle is the leader and `SharedTypedWrite::owedMark`.
std::vector<ExistingAssumptionRowContent> rows(const WorkspaceSnapshot& snapshot,
                                               const std::optional<WorkItemID>& itemID,
                                               const std::unordered_map<PersonID, std::string>& memberNames,
                                               const std::unordered_map<PersonID, std::string>& toldApartNames = {},
                                               const std::vector<WorkspaceCommand>& owed = {});

// The draft rows after the row `id` is removed; the list never becomes empty this way:
// removing from fewer than two rows leaves one blank row with `freshID`.
std::vector<DraftAssumption> removingDraft(const std::vector<DraftAssumption>& drafts, const UUID& id,
                                           const UUID& freshID);

}  // namespace dovede::AssumptionsEditorSectionPresentation
