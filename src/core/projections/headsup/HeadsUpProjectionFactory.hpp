#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "core/models/assumptions/Assumption.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpSentence.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/projections/text/RelativeAge.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// How long something has waited, for inbox fragments: nothing without a date; otherwise
// "Waiting <1h" under one whole hour (a future date included), "Waiting 5h" under a day,
// and whole days from 24 hours on ("Waiting 2d").
std::optional<std::string> waitingAgeText(const std::optional<Instant>& since, Instant now);

class HeadsUpEventIndex;

}  // namespace dovede

// The heads-up inbox of one viewer over one snapshot: operating assumptions that affect
// the viewer, blockers the viewer owns, and the viewer's own assumptions that were
// challenged hard and wait on an answer. Pure: the clock reading is an argument.
namespace dovede::HeadsUpProjectionFactory {

// Who an assumption's creator is to the viewer.
struct AssumptionSubject {
    struct Named {
        std::string name;
        friend bool operator==(const Named&, const Named&) = default;
    };
    struct Viewer {
        friend bool operator==(const Viewer&, const Viewer&) = default;
    };
    // No creator, or a creator the snapshot does not know.
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };
    using Value = std::variant<Named, Viewer, Unknown>;
    Value value;

    static AssumptionSubject named(std::string name) { return AssumptionSubject{Named{std::move(name)}}; }
    static AssumptionSubject viewer() { return AssumptionSubject{Viewer{}}; }
    static AssumptionSubject unknown() { return AssumptionSubject{Unknown{}}; }

    friend bool operator==(const AssumptionSubject&, const AssumptionSubject&) = default;
};

// What a blocker sentence names.
struct BlockerSubject {
    // The person who asked for the blocker to be resolved.
    struct Named {
        std::string name;
        friend bool operator==(const Named&, const Named&) = default;
    };
    // The blocked task, by title.
    struct Task {
        std::string title;
        friend bool operator==(const Task&, const Task&) = default;
    };
    // The blocked task is not in the snapshot.
    struct Teammate {
        friend bool operator==(const Teammate&, const Teammate&) = default;
    };
    using Value = std::variant<Named, Task, Teammate>;
    Value value;

    static BlockerSubject named(std::string name) { return BlockerSubject{Named{std::move(name)}}; }
    static BlockerSubject task(std::string title) { return BlockerSubject{Task{std::move(title)}}; }
    static BlockerSubject teammate() { return BlockerSubject{Teammate{}}; }

    friend bool operator==(const BlockerSubject&, const BlockerSubject&) = default;
};

// The latest challenge of an assumption, as the history records it.
struct LatestChallenge {
    Instant at;
    std::optional<PersonID> actor;
    std::string reason;

    friend bool operator==(const LatestChallenge&, const LatestChallenge&) = default;
};

// Everything that waits on the viewer, in heads-up order. `blockerOwnerNames` names,
// by blocked task, who asked for a blocker to be resolved; it may be empty.
// `toldApartNames` names each person whose name another of the project shares as she is
// told apart (`PersonNamePresentation`); everyone else is named by her record.
std::vector<HeadsUpItem> items(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID, Instant now,
                               const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                               const std::unordered_map<PersonID, std::string>& toldApartNames = {});
// The same over an index of the snapshot that gathered the latest challenges and the
// unblocking links (`HeadsUpEventIndex::Parts::inbox()`), for callers that already hold one.
std::vector<HeadsUpItem> items(const HeadsUpEventIndex& index, const PersonID& currentUserID, Instant now,
                               const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames,
                               const std::unordered_map<PersonID, std::string>& toldApartNames = {});

// Reference only: the same list, looking up each row's latest challenge and unblocking
// links by walking the whole history and link table again for every row. Kept so that
// tests and benchmarks can hold the indexed form against it; nothing else uses it.
std::vector<HeadsUpItem> itemsByRescanningHistory(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID,
                                                  Instant now,
                                                  const std::unordered_map<WorkItemID, std::string>& blockerOwnerNames);

// Heads-up order: dated items first, the longest waiting first; then higher impact; then
// identifier text ascending.
bool precedes(const HeadsUpItem& lhs, const HeadsUpItem& rhs);

// The items in heads-up order (stable).
std::vector<HeadsUpItem> sorted(std::vector<HeadsUpItem> items);

// Whether an operating assumption's linked work is all in the snapshot and complete. An
// assumption without linked work has not outlived it.
bool hasOutlivedItsWork(const Assumption& assumption, const WorkspaceSnapshot& snapshot);

// The entry asking the viewer to answer the latest challenge of their own assumption.
HeadsUpItem challengeResponseItem(const Assumption& assumption, const WorkspaceSnapshot& snapshot, Instant now);

// The assumption's latest challenge: the latest time, and between equal times the greater
// event identifier text; nothing when it was never challenged.
std::optional<LatestChallenge> latestChallenge(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot);

// The assumption's trimmed title (or description) with closing punctuation, or
// "an unstated assumption." when both are blank.
std::string assumptionClause(const Assumption& assumption);

// "You're proceeding as if …", "<name> is proceeding as if …" or "Proceeding as if …".
HeadsUpSentence assumptionSentence(const Assumption& assumption, const WorkspaceSnapshot& snapshot,
                                   const PersonID& currentUserID, const std::unordered_map<PersonID, std::string>& toldApartNames = {});

AssumptionSubject assumptionSubject(const std::optional<PersonID>& createdBy,
                                    const std::optional<PersonID>& currentUserID, const WorkspaceSnapshot& snapshot,
                                    const std::unordered_map<PersonID, std::string>& toldApartNames = {});

// "<name> challenged your assumption that …", or "Your assumption that … was challenged."
// when the challenger is not known.
HeadsUpSentence challengeResponseSentence(const std::optional<std::string>& challengerName,
                                          const Assumption& assumption);

BlockerSubject blockerSubject(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                              const std::optional<std::string>& ownerName);

// "<Kind> requested by <name>", "<Kind> needed for “<title>”" or "<Kind> requested by a
// teammate".
HeadsUpSentence blockerSentence(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                                const std::optional<std::string>& ownerName);

// ---- What the inspectors show beside an item

// The reason of the assumption's latest challenge, as typed; nothing when never challenged.
std::optional<std::string> latestChallengeReason(const AssumptionID& assumptionID, const WorkspaceSnapshot& snapshot);

// How many tasks a decision that the assumption does not hold would newly pause: its
// linked tasks that the snapshot holds, that have no blocker and that no blocking
// assumption already holds (a task listed twice counts twice).
std::int64_t pauseCount(const Assumption& assumption, const WorkspaceSnapshot& snapshot);

// The number of inbox items of the person after replaying the events.
std::int64_t headsUpCount(const std::vector<WorkspaceEvent>& events, const PersonID& viewerPersonID, Instant now);
// The same for the person the account resolves to; 0 when nobody resolves.
std::int64_t headsUpCount(const std::vector<WorkspaceEvent>& events, const WorkspaceViewer::AccountContext& account,
                          Instant now, const std::string& localeIdentifier);

// "Raised by <name> from a task draft" for another known person's assumption (named
// apart when she is one of `toldApartNames`), else "Raised from a task draft".
std::string assumptionRaisedContext(const Assumption& assumption, const WorkspaceSnapshot& snapshot,
                                    const std::optional<PersonID>& currentUserID,
                                    const std::unordered_map<PersonID, std::string>& toldApartNames = {});

// The blocker's trimmed reason, or the blocker sentence when the reason is blank. A reason
// naming its holder by a name another of the project shares names her apart, as her
// person of `toldApartNames` is (`PersonNamePresentation::blockerReasonNamedApart`). A
// reason with nothing to trim is shared, not copied.
SharedText blockerHeading(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                          const std::optional<std::string>& ownerName,
                          const std::unordered_map<PersonID, std::string>& toldApartNames = {});

// The blocker sentence followed by " · waiting on you".
std::string blockerRequestContext(const WorkItemID& itemID, const Blocker& blocker, const WorkspaceSnapshot& snapshot,
                                  const std::optional<std::string>& ownerName);

// What the blocker needs, in a few words: the reason unless it is blank or the kind's
// default wording; meetings and reviews always read by kind.
std::string blockerReasonPhrase(const Blocker& blocker);

}  // namespace dovede::HeadsUpProjectionFactory
