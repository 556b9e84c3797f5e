/*
 * Builds the projection that the presentation code draws, from the world model's state and a
 * workspace snapshot. A local personal project is answered from the snapshot alone through
 * factualRows. Otherwise the rows come from the state's response, and their titles and names are
 * looked up in the snapshot. What the response holds passes two gates, first the overall
 * availability and then the mode of each view, and a closed gate leaves an availability in place
 * of the data. Apart from one constant map, everything is computed from the arguments.
 */
#include "core/projections/worldmodel/MomentumGovernedProjectionFactory.hpp"

#include <algorithm>
#include <unordered_set>

#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/support/text/TrimmedText.hpp"

namespace dovede::MomentumGovernedProjectionFactory {

namespace {

using Availability = MomentumWorldModelAvailability;
using Mode = MomentumWorldModelMode;

using ToldApart = std::unordered_map<PersonID, std::string>;

// A person whose name another of the project shares is named as every screen tells her
// apart; everyone else by her record.
std::optional<std::string> personName(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& id,
                                      const ToldApart& toldApart = {}) {
    if (!id) return std::nullopt;
    const auto found = snapshot.people.find(*id);
    if (found == snapshot.people.end()) return std::nullopt;
    // Looked up only after the person is found in the snapshot, so a distinguishing name for
    // someone the snapshot lacks is not used. Callers that pass no map get the name on the record.
    if (const auto apart = toldApart.find(*id); apart != toldApart.end()) return apart->second;
    return found->second.name;
}

// The task's trimmed title, else its blocker's, when either says anything.
std::optional<std::string> usableTitle(const WorkItem* task, const Blocker* blocker) {
    if (task) {
        if (auto title = text::trimmedNonEmpty(task->title.view())) return title;
    }
    if (blocker) return text::trimmedNonEmpty(blocker->title);
    return std::nullopt;
}

// The pointer leads into the snapshot's own map, so it may be used only while the snapshot lives
// and its work items stay unchanged.
const WorkItem* findTask(const WorkspaceSnapshot& snapshot, const WorkItemID& id) {
    const auto found = snapshot.workItems.find(id);
    return found == snapshot.workItems.end() ? nullptr : &found->second;
}

MomentumGovernedTaskSection unavailable(Availability availability) {
    return {MomentumGovernedTaskSection::Unavailable{availability}};
}

}  // namespace

MomentumWorldModelAvailability modeAvailability(const MomentumWorldModelState& state, MomentumWorldModelMode mode) {
    const auto held = state.mode(mode);
    // A mode the state has no entry for becomes notApplicable. sectionNotice relies on this to
    // tell a view that wasn't reported from one reported as denied or suppressed.
    if (!held) return Availability::notApplicable;
    switch (*held) {
    case MomentumWorldModelModeState::available: return Availability::ready;
    case MomentumWorldModelModeState::privacyLimited: return Availability::privacyLimited;
    case MomentumWorldModelModeState::suppressed: return Availability::suppressed;
    case MomentumWorldModelModeState::denied: return Availability::denied;
    case MomentumWorldModelModeState::stale: return Availability::stale;
    case MomentumWorldModelModeState::missing: return Availability::missing;
    case MomentumWorldModelModeState::error: return Availability::error;
    }
    return Availability::error;
}

// Gives every listed surface the same gated state, so a surface added to the enum's cases starts
// out gated without a change here. The map is built once, on first use, and projection copies it
// into each result.
const std::map<MomentumSecondarySurface, MomentumSecondarySurfaceState>& gatedSecondarySurfaces() {
    static const auto gated = [] {
        std::map<MomentumSecondarySurface, MomentumSecondarySurfaceState> surfaces;
        for (const auto& entry : EnumTraits<MomentumSecondarySurface>::cases) {
            surfaces.emplace(entry.value, MomentumSecondarySurfaceState::gatedMissingWorldModelContract);
        }
        return surfaces;
    }();
    return gated;
}

FactualRows factualRows(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& currentUserID) {
    // Candidates are the tasks with a blocker entry together with the tasks that are themselves
    // blocked. The set keeps a task that is both from giving two rows.
    std::unordered_set<WorkItemID> candidates;
    candidates.reserve(snapshot.blockers.size());
    for (const auto& entry : snapshot.blockers) candidates.insert(entry.first);
    for (const auto& [id, item] : snapshot.workItems) {
        if (isBlocked(item)) candidates.insert(id);
    }

    std::vector<MomentumFactualTaskRow> rows;
    rows.reserve(candidates.size());
    for (const WorkItemID& id : candidates) {
        const WorkItem* task = findTask(snapshot, id);
        const Blocker* blocker = dovede::blocker(snapshot, id);
        // Completion outweighs a blocker that is still recorded. youreBlockingCount applies the
        // same test, and the two must stay in step.
        if (task && task->status == WorkStatus::complete) continue;
        if (!blocker && (!task || !isBlocked(*task))) continue;
        MomentumFactualTaskRow row;
        row.id = id;
        const auto title = usableTitle(task, blocker);
        row.title = title.value_or(std::string(MomentumGovernedRowPresentation::placeholderTitle));
        row.isPlaceholder = !title;
        // A blocked task without a blocker entry has no kind, person or date. Its row sorts among
        // the undated ones and always lands in blockingYou.
        if (blocker) {
            row.blockerKind = blocker->kind;
            row.waitingOnPersonID = blocker->ownerID;
            row.waitingSince = blocker->waitingSince;
        }
        row.waitingOnName = personName(snapshot, row.waitingOnPersonID);
        // A blocker may refer to a task the snapshot lacks. The row is still shown, titled from
        // the blocker if possible, but marked as having no task to open.
        row.hasVisibleTask = task != nullptr;
        rows.push_back(std::move(row));
    }
    // Dated rows first, longest wait first; ties and undated rows by the task's id.
    std::ranges::sort(rows, [](const MomentumFactualTaskRow& a, const MomentumFactualTaskRow& b) {
        // The set yields its candidates in no particular order, so the final comparison by id is
        // what makes the result repeatable.
        if (a.waitingSince.has_value() != b.waitingSince.has_value()) return a.waitingSince.has_value();
        if (a.waitingSince && *a.waitingSince != *b.waitingSince) return *a.waitingSince < *b.waitingSince;
        return a.id.rawValue < b.id.rawValue;
    });

    FactualRows split;
    for (auto& row : rows) {
        // The first test matters: two empty optionals compare equal, so without it a missing user
        // would claim every row that names nobody. Moving rows out in sequence keeps both lists
        // sorted.
        if (currentUserID && row.waitingOnPersonID == currentUserID) {
            split.youreBlocking.push_back(std::move(row));
        } else {
            split.blockingYou.push_back(std::move(row));
        }
    }
    return split;
}

// Gives the size of factualRows' youreBlocking list without building or sorting any rows. A change
// to which rows that list takes in has to be made here too.
std::size_t youreBlockingCount(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& currentUserID) {
    if (!currentUserID) return 0;
    // Only a blocker names whom a task waits on, and every blocker gives a row unless its
    // task is complete.
    std::size_t count = 0;
    for (const auto& [id, blocker] : snapshot.blockers) {
        if (blocker.ownerID != currentUserID) continue;
        const WorkItem* task = findTask(snapshot, id);
        if (task && task->status == WorkStatus::complete) continue;
        ++count;
    }
    return count;
}

// Keeps the response's order and gives every source row a result, so the counts agree with the
// response. Three rows get the positions 0, 1 and 2.
std::vector<MomentumGovernedTaskRow> governedRows(const std::vector<DovedeMomentumTaskRow>& rows,
                                                  const WorkspaceSnapshot& snapshot, const ToldApart& toldApartNames) {
    std::vector<MomentumGovernedTaskRow> governed;
    governed.reserve(rows.size());
    int position = 0;
    for (const auto& source : rows) {
        const WorkItem* task = findTask(snapshot, source.workItemID);
        const auto title = usableTitle(task, dovede::blocker(snapshot, source.workItemID));
        MomentumGovernedTaskRow row;
        row.id = source.workItemID;
        row.position = position++;
        // A row with no usable title becomes a placeholder instead of being dropped, so the list
        // doesn't hide that a task exists.
        row.presentation = title ? MomentumGovernedRowPresentation::visible(*title)
                                 : MomentumGovernedRowPresentation::privatePlaceholder();
        // An unrecognised band code leaves the band empty, and the row is then shown without a
        // band label.
        if (source.impactBand) row.impactBand = fromRawValue<MomentumImpactBand>(*source.impactBand);
        row.reasonCodes = source.reasonCodes;
        row.ageBucket = source.ageBucket;
        row.blockerKind = source.blockerKind;
        row.ownerPersonID = source.ownerPersonID;
        row.ownerName = personName(snapshot, source.ownerPersonID, toldApartNames);
        row.hasVisibleTask = task != nullptr;
        governed.push_back(std::move(row));
    }
    return governed;
}

std::unordered_map<PersonID, std::string> memberNames(
    const std::optional<std::vector<DovedeMomentumTeamMemberRow>>& members, const WorkspaceSnapshot& snapshot,
    const ToldApart& toldApartNames) {
    std::unordered_map<PersonID, std::string> names;
    if (!members) return names;
    for (const auto& member : *members) {
        // Someone without a name in the snapshot gets no entry, and the presentation falls back to
        // its text for unnamed members. A repeated member just writes the same name again.
        if (auto name = personName(snapshot, member.personID, toldApartNames)) names[member.personID] = std::move(*name);
    }
    return names;
}

MomentumGovernedProjection projection(const MomentumWorldModelState& state, const MomentumProjectMode& projectMode,
                                      const WorkspaceSnapshot& snapshot,
                                      const std::optional<PersonID>& currentUserID, const ToldApart& toldApartNames) {
    MomentumGovernedProjection result;
    result.projectMode = projectMode;
    result.secondarySurfaces = gatedSecondarySurfaces();

    // This path never reads the state, so whatever response it holds has no effect on a local
    // project. The distinguishing names aren't used here either, since factualRows takes names
    // from the records.
    if (projectMode.isLocalPersonal()) {
        auto rows = factualRows(snapshot, currentUserID);
        result.availability = Availability::notApplicable;
        result.tasksBlockingYou = {MomentumGovernedTaskSection::Factual{std::move(rows.blockingYou)}};
        result.tasksYoureBlocking = {MomentumGovernedTaskSection::Factual{std::move(rows.youreBlocking)}};
        result.teamPressure = {MomentumGovernedTeamSection::Unavailable{Availability::notApplicable}};
        result.notApplicableReason = MomentumWorldModelNotApplicableReason::requiresSharedProject;
        return result;
    }

    result.availability = state.availability;
    result.notApplicableReason = state.notApplicableReason;
    // The first gate: with no response, or an overall availability that exposes no rows, all three
    // sections report the same availability. Below this point the response can be dereferenced.
    if (!state.response || !exposesRows(state.availability)) {
        result.tasksBlockingYou = unavailable(state.availability);
        result.tasksYoureBlocking = unavailable(state.availability);
        result.teamPressure = {MomentumGovernedTeamSection::Unavailable{state.availability}};
        return result;
    }

    const DovedeMomentumFacadeResponse& response = *state.response;
    // Each half is copied only if its own mode exposes rows. Data in the response under a closed
    // mode therefore stays out of the result, and so do the names, which are looked up from
    // members.
    std::optional<std::vector<DovedeMomentumTeamMemberRow>> members;
    if (state.exposesRows(Mode::teamPressureView)) members = response.teamMembers;
    std::optional<DovedeMomentumTeamSummary> summary;
    if (state.exposesRows(Mode::teamSummaryView)) summary = response.teamSummary;

    const Availability membersAvailability = modeAvailability(state, Mode::teamPressureView);
    const Availability summaryAvailability = modeAvailability(state, Mode::teamSummaryView);
    // With neither half exposed, the pressure view's state is reported if there is one, otherwise
    // the summary's: no pressure entry and a denied summary give denied. If both entries are
    // missing the result is notApplicable.
    if (!members && !summary) {
        result.teamPressure = {MomentumGovernedTeamSection::Unavailable{
            state.mode(Mode::teamPressureView) ? membersAvailability : summaryAvailability}};
    } else {
        // One exposed half is enough for a governed section. The availability of each goes along,
        // so the other half can still be explained.
        result.teamPressure = {
            MomentumGovernedTeamSection::Governed{members, summary, membersAvailability, summaryAvailability}};
    }

    if (state.exposesRows(Mode::selfOrTaskView)) {
        // Only the available state counts as complete. Any other state that exposes rows yields
        // false, which the presentation turns into a footnote, or into the incomplete notice when
        // there are no rows.
        const bool complete = state.mode(Mode::selfOrTaskView) == MomentumWorldModelModeState::available;
        result.tasksBlockingYou = {
            MomentumGovernedTaskSection::Governed{governedRows(response.tasksBlockingYou, snapshot, toldApartNames), complete}};
        result.tasksYoureBlocking = {
            MomentumGovernedTaskSection::Governed{governedRows(response.tasksYoureBlocking, snapshot, toldApartNames), complete}};
    } else {
        const Availability tasks = modeAvailability(state, Mode::selfOrTaskView);
        result.tasksBlockingYou = unavailable(tasks);
        result.tasksYoureBlocking = unavailable(tasks);
    }
    result.teamMemberNames = memberNames(members, snapshot, toldApartNames);
    return result;
}

}  // namespace dovede::MomentumGovernedProjectionFactory
