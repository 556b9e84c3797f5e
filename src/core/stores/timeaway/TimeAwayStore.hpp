#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/availability/CalendarDay.hpp"
#include "core/models/connections/AvailabilityLoadState.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/timeaway/MomentumAwayNote.hpp"
#include "core/models/timeaway/PersonAvailabilityDeclaration.hpp"
#include "core/models/timeaway/RosterAvailability.hpp"
#include "core/models/timeaway/WorkspaceAvailabilityEntry.hpp"
#include "core/projections/timeaway/AvailabilityDraft.hpp"
#include "core/services/workspaceapi/AreaClientSource.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

class TimeAwayClienting;
class WorkspaceKernelPort;
class SignedInAccount;

// Planned time away on the workspace server: the signed-in person's own declarations, the
// roster of the open shared project's workspace and one load state, observed together as
// `timeAway`. Reached from the workspace store as `store.timeAway()`. Nothing of it is kept
// on disk and nothing polls: the lists change only by a refresh, a save, a removal or when
// the account is forgotten.
//
// Every operation remembers the signed-in user, the account scope and the server it started
// with; an answer that arrives after any of them changed, after a newer refresh or a clear,
// or for a cancelled refresh writes nothing.
class TimeAwayStore final : public FeatureStore {
public:
    TimeAwayStore(WorkspaceKernelPort& port, SignedInAccount& account, AreaClientSource<TimeAwayClienting> client)
        : port_(port), account_(account), client_(std::move(client)) {}
    TimeAwayStore(const TimeAwayStore&) = delete;
    TimeAwayStore& operator=(const TimeAwayStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onAccountReset() override { clearAvailability(false); }

    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- Observed state
    // The signed-in person's declarations, in the order the server listed them.
    const std::vector<PersonAvailabilityDeclaration>& myAvailability() const { return myAvailability_; }
    // The roster loaded by the latest applied refresh; none when no shared project was open.
    const std::optional<RosterAvailability>& workspaceAvailability() const { return workspaceAvailability_; }
    const AvailabilityLoadState& availabilityLoadState() const { return loadState_; }
    // Raised by every refresh and every clear that does not keep it; not observed.
    std::int64_t availabilityRequestRevision() const { return requestRevision_; }

    // --- Derived, computed on every read
    // Today at the store's clock in its zone.
    CalendarDay availabilityToday() const;
    // The roster's entries when it belongs to the open shared project's workspace; else empty.
    std::vector<WorkspaceAvailabilityEntry> activeWorkspaceAvailability() const;
    // One note per person of the open shared project with a current or coming absence.
    std::unordered_map<PersonID, MomentumAwayNote> activeWorkspaceAwayNotes() const;
    // The viewer's own note from their declarations.
    std::optional<MomentumAwayNote> selfAwayNote() const;
    // The viewer's own note when it is current and the open project is shared.
    std::optional<MomentumAwayNote> selfAwayBanner() const;
    // The declarations by first day away, then by the id's text.
    std::vector<PersonAvailabilityDeclaration> myAvailabilitySoonestFirst() const;

    // --- Flows; none of them writes the store's last error
    // Loads the own list and, for an open shared project, its workspace's roster. Never
    // fails: the outcome is the load state.
    Task<void> refreshAvailability();
    // Validates the draft against today and the own list, then declares or changes it and
    // refreshes. None on success; otherwise the sentence to show, the state untouched.
    Task<std::optional<std::string>> saveAvailability(AvailabilityDraft draft);
    // Removes one own declaration on the server, then refreshes. Nothing is removed here
    // before the server confirms. None on success; otherwise the sentence to show.
    Task<std::optional<std::string>> removeAvailability(UUID id);
    // Empties the lists and sets the load state idle; unless kept, the revision moves so that
    // every refresh under way is dropped.
    void clearAvailability(bool keepingRevision);

private:
    void setLists(std::vector<PersonAvailabilityDeclaration> mine, std::optional<RosterAvailability> roster);
    void setLoadState(AvailabilityLoadState value);
    void settleDropped(std::int64_t revision);

    WorkspaceKernelPort& port_;
    SignedInAccount& account_;
    AreaClientSource<TimeAwayClienting> client_;
    std::vector<PersonAvailabilityDeclaration> myAvailability_;
    std::optional<RosterAvailability> workspaceAvailability_;
    AvailabilityLoadState loadState_ = AvailabilityLoadState::idle();
    std::int64_t requestRevision_ = 0;
};

}  // namespace dovede
