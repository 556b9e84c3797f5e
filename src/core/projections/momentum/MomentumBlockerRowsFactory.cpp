// The blocker tabs and team pressure of the Vizaduze screen: estimated on this device from
// the current snapshot, or taken from the workspace server's momentum answer.
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/models/momentum/BlockerKindPhrases.hpp"
#include "core/models/responsibility/TaskFlowWaitBand.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/projections/momentum/MomentumWorldModelLabels.hpp"
#include "core/support/text/LocalizedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::MomentumAnalyticsProjectionFactory {

namespace {

// A null result means the snapshot holds a blocker, or the server names a row, for a task that is
// not in it; the row makers then carry on with the blocker alone. The pointer leads into the
// snapshot's own map, so it must not outlive the snapshot.
const WorkItem* blockerRowItem(const WorkspaceSnapshot& snapshot, const WorkItemID& id) {
    const auto found = snapshot.workItems.find(id);
    return found == snapshot.workItems.end() ? nullptr : &found->second;
}

// Blockers are keyed by the task they hold up, so a task has at most one, and the same identifier
// finds both the task and its blocker.
const Blocker* blockerRowBlocker(const WorkspaceSnapshot& snapshot, const WorkItemID& id) {
    const auto found = snapshot.blockers.find(id);
    return found == snapshot.blockers.end() ? nullptr : &found->second;
}

// Only people the snapshot holds are counted, and the set counts a repeated identifier once: two
// known people and one unknown give 2. A missing task gives 0.
std::int64_t visibleAffectedPersonCount(const WorkItem* item, const WorkspaceSnapshot& snapshot) {
    if (!item) return 0;
    std::set<PersonID> known;
    for (const auto& id : item->affectedPersonIDs) {
        if (snapshot.people.contains(id)) known.insert(id);
    }
    return static_cast<std::int64_t>(known.size());
}

// The tasks a resolving meeting at or after now concerns, found in one pass over the
// meetings: by the meetings' related tasks, and the meetings a task names.
struct ResolvingMeetings {
    std::unordered_set<WorkItemID> relatedItems;
    std::unordered_set<MeetingID> meetings;

    ResolvingMeetings(const WorkspaceSnapshot& snapshot, Instant now) {
        for (const auto& [id, meeting] : snapshot.meetings) {
            // A meeting that starts exactly at now still counts; one that has already started does
            // not.
            if (meeting.effect != MeetingMomentumEffect::resolvingBlocker || meeting.startsAt < now) continue;
            meetings.insert(id);
            relatedItems.insert(meeting.relatedItemIDs.begin(), meeting.relatedItemIDs.end());
        }
    }
    bool release(const WorkItemID& id, const WorkItem* item) const {
        // The link may be kept on either side: the meeting lists the task, or the task names the
        // meeting. Without a task only the first can be checked.
        return relatedItems.contains(id) || (item && item->meetingID && meetings.contains(*item->meetingID));
    }
};

// The task's title goes before the blocker's, and a title of blanks alone counts as missing. The
// fixed words at the end mean a row is never left without a title.
std::string localRowTitle(const WorkItem* item, const Blocker* blocker) {
    if (item) {
        auto title = text::trimmed(item->title.view());
        if (!title.empty()) return title;
    }
    if (blocker) {
        auto title = text::trimmed(blocker->title);
        if (!title.empty()) return title;
    }
    return "Private linked task";
}

std::optional<std::string> localRowDetail(const WorkItem* item, const Blocker* blocker) {
    // The order is the preference: the task's summary, then the blocker's reason, then its
    // snippet. The first that still has text after trimming is taken, so a blank summary does not
    // hide a useful reason.
    const std::optional<std::string_view> candidates[] = {
        item ? std::optional(item->summary.view()) : std::nullopt,
        blocker ? std::optional(blocker->reason.view()) : std::nullopt,
        blocker ? std::optional(std::string_view(blocker->snippet)) : std::nullopt};
    for (const auto& candidate : candidates) {
        if (!candidate) continue;
        auto detail = text::trimmed(*candidate);
        if (!detail.empty()) return detail;
    }
    return std::nullopt;
}

// A blocker's kind goes before the task's status, so the status is read only when there is no
// blocker record. A task whose status says nothing about the stall gets the general wording.
std::string nextActionTitle(const WorkItem* item, const Blocker* blocker) {
    if (blocker) {
        switch (blocker->kind) {
        case BlockerKind::dependency: return "Find the next unblocking step";
        case BlockerKind::decision: return "Get the decision path clear";
        case BlockerKind::meeting: return "Confirm the conversation";
        case BlockerKind::review: return "Move the review forward";
        }
    }
    if (item) {
        switch (item->status) {
        case WorkStatus::waiting:
        case WorkStatus::blocked: return "Identify the next useful action";
        case WorkStatus::needsDecision: return "Clarify the decision";
        case WorkStatus::meetingRequired: return "Schedule the needed conversation";
        default: break;
        }
    }
    return "Inspect the stalled work";
}

std::optional<std::string> waitingLabel(std::optional<std::int64_t> days) {
    // An unknown wait gives no label at all, which keeps it apart from a wait of 0 days, shown as
    // under a day.
    if (!days) return std::nullopt;
    if (*days == 0) return "Under a day";
    if (*days == 1) return "1 day";
    return std::to_string(*days) + " days";
}

// Days are counted by the calendar of the given zone, so the same two instants can give different
// counts in different zones. Without a blocker or a starting date the wait is unknown, not 0.
std::optional<std::int64_t> blockerWaitingDays(const Blocker* blocker, Instant now, const TimeZone& zone) {
    if (!blocker || !blocker->waitingSince) return std::nullopt;
    return WorkspaceAnalysisDate::wholeCalendarDays(*blocker->waitingSince, now, zone);
}

// The blocker's share of the impact score. A task that is blocked by its status alone has no
// record to judge and gets the smallest weight, 0.05; decisions and reviews weigh most.
double kindWeight(const Blocker* blocker) {
    if (!blocker) return 0.05;
    switch (blocker->kind) {
    case BlockerKind::dependency: return 0.10;
    case BlockerKind::decision: return 0.15;
    case BlockerKind::meeting: return 0.08;
    case BlockerKind::review: return 0.15;
    }
    return 0.05;
}

// Makes the row of one candidate, or nothing when it should not be shown. The counts and the wait
// are filled in first because the score, the reason labels and the waiting label are all worked
// out from them.
std::optional<MomentumBlockerRow> localBlockerRow(const WorkItemID& id, const WorkspaceSnapshot& snapshot, Instant now,
                                                  const TimeZone& zone, const ResolvingMeetings& resolving,
                                                  const std::unordered_set<WorkItemID>& followedUp) {
    const WorkItem* item = blockerRowItem(snapshot, id);
    const Blocker* blocker = blockerRowBlocker(snapshot, id);
    // A finished task gets no row even while a blocker record still names it. The check is needed
    // here because localMomentum also hands over identifiers taken from the blockers without
    // looking at the task's status.
    if (item && item->status == WorkStatus::complete) return std::nullopt;
    // A blocker is enough for a row even without its task; a task without a blocker must itself be
    // in a blocked status.
    if (!blocker && (!item || !isBlocked(*item))) return std::nullopt;

    MomentumBlockerRow row;
    row.id = id;
    row.waitingDays = blockerWaitingDays(blocker, now, zone);
    row.downstreamCount = item ? static_cast<std::int64_t>(item->downstreamIDs.size()) : 0;
    row.affectedPersonCount = visibleAffectedPersonCount(item, snapshot);
    const bool meetingMayRelease = resolving.release(id, item);

    // One downstream task adds 0.30, two add 0.35, and from four on the share stays at 0.45. None
    // adds nothing, so the step from zero to one is the largest.
    const double downstream =
        row.downstreamCount == 0 ? 0 : std::min(0.25 + 0.05 * static_cast<double>(row.downstreamCount), 0.45);
    // A single affected person adds nothing. Two add 0.23, three add 0.26, and from six on the
    // share stays at 0.35.
    const double affected =
        row.affectedPersonCount < 2 ? 0 : 0.2 + std::min(0.03 * static_cast<double>(row.affectedPersonCount - 1), 0.15);
    // Only the two longest bands add to the score, so a shorter wait leaves it as it is.
    const auto band = TaskFlowWaitBands::classify(row.waitingDays);
    const double wait = band == TaskFlowWaitBand::critical ? 0.25 : band == TaskFlowWaitBand::long_ ? 0.15 : 0;
    // For example, a decision with two downstream tasks, three affected people, a critical wait
    // and a meeting ahead sums to 0.1 + 0.35 + 0.26 + 0.15 + 0.25 - 0.1 = 1.01, which the limit
    // below brings to 1. The limit comes before the band is chosen, so band and shown score rest
    // on the same number.
    double score = 0.1 + downstream;
    score = score + affected;
    score = score + kindWeight(blocker);
    score = score + wait;
    score = score + (meetingMayRelease ? -0.1 : 0);
    row.impactScore = std::min(std::max(score, 0.0), 1.0);
    row.impactBand = impactBand(row.impactScore);

    row.title = localRowTitle(item, blocker);
    row.detail = localRowDetail(item, blocker);
    // A row without a blocker keeps neither owner nor kind. localMomentum therefore lists it among
    // the tasks blocking the viewer, and it meets none of the kind tests of the team pressure.
    if (blocker) {
        row.ownerID = blocker->ownerID;
        row.blockerKind = blocker->kind;
    }
    // An owner the snapshot does not know keeps the identifier but gets no name.
    if (row.ownerID) {
        const auto person = snapshot.people.find(*row.ownerID);
        if (person != snapshot.people.end()) row.ownerName = person->second.name;
    }

    if (row.downstreamCount == 1) row.reasonLabels.emplace_back("Blocks 1 downstream task");
    if (row.downstreamCount > 1) {
        row.reasonLabels.push_back("Blocks " + std::to_string(row.downstreamCount) + " downstream tasks");
    }
    // The threshold of two is the one used in the score, so the label appears exactly when
    // affected people have raised it.
    if (row.affectedPersonCount >= 2) {
        row.reasonLabels.push_back("Affects " + std::to_string(row.affectedPersonCount) + " visible people");
    }
    // This label is added in either case, so a local row has at least one reason.
    row.reasonLabels.emplace_back(blocker ? BlockerKindPhrases::momentumReasonLabel(blocker->kind)
                                          : MomentumBlockerRow::statusOnlyReasonLabel);
    if (row.waitingDays) {
        const auto days = *row.waitingDays;
        row.reasonLabels.push_back(days == 0   ? std::string("Waiting under a day")
                                   : days == 1 ? std::string("Waiting 1 day")
                                               : "Waiting " + std::to_string(days) + " days");
    }
    if (meetingMayRelease) row.reasonLabels.emplace_back("Meeting may release this");
    if (followedUp.contains(id)) {
        row.reasonLabels.emplace_back("Follow-up task exists");
    }
    row.nextActionTitle = nextActionTitle(item, blocker);
    row.waitingLabel = waitingLabel(row.waitingDays);
    row.hasVisibleTask = item != nullptr;
    // A task blocked by its status alone has no blocker record that could be cleared.
    row.canClearBlocker = blocker != nullptr;
    row.source = MomentumBlockerSource::localEstimate;
    return row;
}

// Higher impact comes first, then the longer wait, with an unknown wait after the known ones: at
// equal scores, waits of 5 days, 2 days and unknown stand in that order. Title and then identifier
// settle the rest, so the result does not depend on the order in which the snapshot's maps are
// walked.
bool localBlockerRowIsBefore(const MomentumBlockerRow& lhs, const MomentumBlockerRow& rhs) {
    if (lhs.impactScore != rhs.impactScore) return lhs.impactScore > rhs.impactScore;
    if (lhs.waitingDays != rhs.waitingDays) {
        if (!lhs.waitingDays) return false;
        if (!rhs.waitingDays) return true;
        return *lhs.waitingDays > *rhs.waitingDays;
    }
    const auto titles = text::localizedCaseInsensitiveCompare(lhs.title, rhs.title);
    if (titles != 0) return titles < 0;
    return lhs.id.rawValue < rhs.id.rawValue;
}

// Takes the rows of both lists together, before they are split, so the stalled count is the sum of
// the two counts handed in.
MomentumTeamPressureSummary localTeamPressure(const std::vector<MomentumBlockerRow>& rows, std::int64_t blockingYou,
                                              std::int64_t youreBlocking) {
    MomentumTeamPressureSummary summary;
    summary.visibleOnly = true;
    summary.stalledVisibleCount = static_cast<std::int64_t>(rows.size());
    summary.tasksBlockingYouCount = blockingYou;
    summary.tasksYoureBlockingCount = youreBlocking;
    using Test = std::function<bool(const MomentumBlockerRow&)>;
    // Wrapping the test in one function type lets the kind tests, which capture a value, stand in
    // the same array as the plain lambdas. A row without a kind matches none of them, since an
    // empty optional equals no kind.
    const auto ofKind = [](BlockerKind kind) {
        return Test([kind](const MomentumBlockerRow& row) { return row.blockerKind == kind; });
    };
    const std::array<std::pair<const char*, Test>, 6> categories{{
        {"Decision waits", ofKind(BlockerKind::decision)},
        {"Review queue", ofKind(BlockerKind::review)},
        {"Dependency waits", ofKind(BlockerKind::dependency)},
        {"Meeting coordination", ofKind(BlockerKind::meeting)},
        {"Downstream work at risk", [](const MomentumBlockerRow& row) { return row.downstreamCount > 0; }},
        {"Long waits",
         [](const MomentumBlockerRow& row) {
             // Unknown and negative waits are turned away before the band is asked.
             if (!row.waitingDays || *row.waitingDays < 0) return false;
             const auto band = TaskFlowWaitBands::classify(row.waitingDays);
             return band && isLongOrWorse(*band);
         }},
    }};
    // The labels keep the order of the table, not that of the rows, and each appears once however
    // many rows meet its test. One row can bring in several: a decision wait with downstream work
    // gives two.
    for (const auto& [label, test] : categories) {
        if (std::ranges::any_of(rows, test)) summary.reasonCategories.emplace_back(label);
    }
    return summary;
}

// The server decides score, band, kind, owner and reasons where it gives them; the snapshot
// supplies title, detail, counts and wait. Unlike a local row, this one is made even when the
// snapshot knows neither task nor blocker, and no score is estimated for it.
MomentumBlockerRow worldModelBlockerRow(const DovedeMomentumTaskRow& server, const WorkspaceSnapshot& snapshot,
                                        Instant now, const TimeZone& zone) {
    const WorkItem* item = blockerRowItem(snapshot, server.workItemID);
    const Blocker* blocker = blockerRowBlocker(snapshot, server.workItemID);
    MomentumBlockerRow row;
    row.id = server.workItemID;
    row.title = localRowTitle(item, blocker);
    row.detail = localRowDetail(item, blocker);
    row.impactScore = server.impactScore ? std::clamp(*server.impactScore, 0.0, 1.0) : 0.0;
    // A NaN compares false with both ends of the range and could pass through the clamp, so it
    // becomes 0 before the band is derived from it.
    if (std::isnan(row.impactScore)) row.impactScore = 0;
    row.impactBand = impactBand(row.impactScore);
    // A band sent by the server replaces the derived one even where the score alone would give
    // another. A value this program does not recognise leaves the derived band standing.
    if (server.impactBand) {
        if (const auto band = fromRawValue<MomentumImpactBand>(*server.impactBand)) row.impactBand = *band;
    }
    if (server.blockerKind) row.blockerKind = fromRawValue<BlockerKind>(*server.blockerKind);
    // The local blocker's kind fills in both when the server sent no kind and when it sent one
    // that is not recognised.
    if (!row.blockerKind && blocker) row.blockerKind = blocker->kind;
    row.ownerID = server.ownerPersonID ? server.ownerPersonID : (blocker ? blocker->ownerID : std::nullopt);
    if (row.ownerID) {
        const auto person = snapshot.people.find(*row.ownerID);
        if (person != snapshot.people.end()) row.ownerName = person->second.name;
    }
    row.downstreamCount = item ? static_cast<std::int64_t>(item->downstreamIDs.size()) : 0;
    row.affectedPersonCount = visibleAffectedPersonCount(item, snapshot);
    for (const auto& code : server.reasonCodes) row.reasonLabels.push_back(MomentumWorldModelLabels::reason(code));
    if (server.ageBucket) {
        auto age = MomentumWorldModelLabels::bucket(*server.ageBucket);
        // The comparison is on the finished wording, not on the codes, so an age that reads the
        // same as a reason already listed is not shown twice.
        if (std::ranges::find(row.reasonLabels, age) == row.reasonLabels.end()) row.reasonLabels.push_back(std::move(age));
    }
    // Reached when the server sent neither reason codes nor an age, so the row still says why it
    // is there.
    if (row.reasonLabels.empty()) row.reasonLabels.emplace_back("Privacy-filtered momentum signal");
    row.nextActionTitle = nextActionTitle(item, blocker);
    row.waitingDays = blockerWaitingDays(blocker, now, zone);
    row.waitingLabel = waitingLabel(row.waitingDays);
    row.hasVisibleTask = item != nullptr;
    row.canClearBlocker = blocker != nullptr;
    row.source = MomentumBlockerSource::worldModel;
    return row;
}

// Only views marked as suppressed give labels. Several views can share a reason, so equal wording
// is kept once, at its first place; the ordered map makes that place the same on each call.
std::vector<std::string> worldModelPrivacyLabels(const std::map<std::string, DovedeMomentumPrivacyStatus>& privacy) {
    std::vector<std::string> labels;
    for (const auto& [view, status] : privacy) {
        if (!status.suppressed) continue;
        for (const auto& reason : status.reasons) {
            auto label = MomentumWorldModelLabels::privacyReason(reason);
            if (std::ranges::find(labels, label) == labels.end()) labels.push_back(std::move(label));
        }
    }
    return labels;
}

// A missing code adds no label, so a count the server withheld is not shown as zero.
void appendBucketLabel(std::vector<std::string>& labels, const char* lead, const std::optional<std::string>& code) {
    if (code) labels.push_back(lead + MomentumWorldModelLabels::bucket(*code));
}

MomentumTeamPressureSummary worldModelTeamPressure(const DovedeMomentumFacadeResponse& response,
                                                   const WorkspaceSnapshot& snapshot, std::int64_t blockingYou,
                                                   std::int64_t youreBlocking,
                                                   const std::unordered_map<PersonID, std::string>& toldApartNames) {
    MomentumTeamPressureSummary summary;
    summary.visibleOnly = false;
    summary.stalledVisibleCount = static_cast<std::int64_t>(response.teamMembers.size());
    summary.tasksBlockingYouCount = blockingYou;
    summary.tasksYoureBlockingCount = youreBlocking;
    for (const auto& member : response.teamMembers) {
        MomentumTeamPressurePersonRow row;
        row.id = member.personID;
        const auto person = snapshot.people.find(member.personID);
        row.name = person != snapshot.people.end() ? person->second.name : "Team member";
        // Another of her name is in the project: she is named as every screen tells her apart.
        if (const auto apart = toldApartNames.find(member.personID);
            person != snapshot.people.end() && apart != toldApartNames.end()) {
            // The distinguishing name is used only for someone the snapshot holds; for others the
            // general wording set above stays, even if the map has a name for them.
            row.name = apart->second;
        }
        row.pressureBand = MomentumPressureBands::band(member.pressureBand);
        if (member.trend) row.trendLabel = MomentumWorldModelLabels::trend(*member.trend);
        for (const auto& code : member.visibleReasonCodes) {
            row.reasonLabels.push_back(MomentumWorldModelLabels::reason(code));
        }
        appendBucketLabel(row.bucketLabels, "Active blockers: ", member.activeBlockerCountBucket);
        appendBucketLabel(row.bucketLabels, "Affected people: ", member.affectedPeopleCountBucket);
        appendBucketLabel(row.bucketLabels, "Aging blockers: ", member.agingBlockerCountBucket);
        appendBucketLabel(row.bucketLabels, "Critical blockers: ", member.criticalBlockerCountBucket);
        row.confidence = member.confidence;
        summary.personRows.push_back(std::move(row));
    }
    // Without a team summary there are no reason categories, and the aggregate labels consist of
    // the privacy labels alone.
    if (response.teamSummary) {
        const auto& team = *response.teamSummary;
        appendBucketLabel(summary.aggregateLabels, "Active blockers: ", team.activeBlockerCountBucket);
        appendBucketLabel(summary.aggregateLabels, "Blocked people: ", team.blockedPeopleCountBucket);
        appendBucketLabel(summary.aggregateLabels, "High pressure people: ", team.highPressurePeopleCountBucket);
        appendBucketLabel(summary.aggregateLabels, "Critical impact blockers: ", team.criticalImpactBlockerCountBucket);
        for (const auto& code : team.topReasonCodes) {
            summary.reasonCategories.push_back(MomentumWorldModelLabels::reason(code));
        }
    }
    // Added after the counts so that the explanation of what was withheld closes the list. The
    // labels come from a temporary that lives until the loop ends, so they can be moved out.
    for (auto& label : worldModelPrivacyLabels(response.privacy)) summary.aggregateLabels.push_back(std::move(label));
    return summary;
}

}  // namespace

// Collects the candidate tasks, makes their rows, splits them by who holds the blocker, sorts each
// side and sums up the pressure over both.
MomentumLocalProjection localMomentum(const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                      const TimeZone& zone, const std::optional<PersonID>& currentUserID) {
    const Instant moment = now ? *now : WorkspaceAnalysisDate::latest(snapshot, true);
    std::vector<WorkItemID> candidates;
    std::set<WorkItemID> seen;
    for (const auto& [id, item] : snapshot.workItems) {
        // The insertion into `seen` comes last in the condition, so only tasks actually chosen are
        // marked. A finished task with a blocker stays unmarked, is picked up by the pass over the
        // blockers below, and is dropped by localBlockerRow.
        if (item.status != WorkStatus::complete && (isBlocked(item) || snapshot.blockers.contains(id)) &&
            seen.insert(id).second) {
            candidates.push_back(id);
        }
    }
    // This pass adds the blockers whose task the snapshot does not hold; they get a row from the
    // blocker alone.
    for (const auto& [id, blocker] : snapshot.blockers) {
        if (seen.insert(id).second) candidates.push_back(id);
    }
    // Built once before the rows, so that each row needs only lookups and not another walk through
    // the meetings.
    const ResolvingMeetings resolving(snapshot, moment);
    std::unordered_set<WorkItemID> followedUp;
    // It is the target of a link that counts as followed up, not the task the link starts from.
    for (const auto& [from, to] : snapshot.unblockingLinks) followedUp.insert(to);
    std::vector<MomentumBlockerRow> rows;
    for (const auto& id : candidates) {
        if (auto row = localBlockerRow(id, snapshot, moment, zone, resolving, followedUp)) rows.push_back(std::move(*row));
    }
    MomentumLocalProjection projection;
    for (const auto& row : rows) {
        // The viewer must be known before the comparison, because two empty optionals are equal
        // and rows without an owner would otherwise count as held by an absent viewer. With no
        // viewer the whole list goes to the other side.
        if (currentUserID && row.ownerID == currentUserID) {
            projection.tasksYoureBlocking.push_back(row);
        } else {
            projection.tasksBlockingYou.push_back(row);
        }
    }
    std::ranges::stable_sort(projection.tasksBlockingYou, localBlockerRowIsBefore);
    std::ranges::stable_sort(projection.tasksYoureBlocking, localBlockerRowIsBefore);
    projection.teamPressure =
        localTeamPressure(rows, static_cast<std::int64_t>(projection.tasksBlockingYou.size()),
                          static_cast<std::int64_t>(projection.tasksYoureBlocking.size()));
    return projection;
}

// The server has already split the tasks into the two lists, so no viewer is needed here, and its
// order within each list is kept without sorting.
MomentumLocalProjection worldModelMomentum(const DovedeMomentumFacadeResponse& response,
                                           const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                           const TimeZone& zone,
                                           const std::unordered_map<PersonID, std::string>& toldApartNames) {
    // Without a clock reading the time of the server's answer stands for now, not the snapshot's
    // latest date. It affects only the waiting days.
    const Instant moment = now ? *now : response.asOf;
    MomentumLocalProjection projection;
    for (const auto& row : response.tasksBlockingYou) {
        projection.tasksBlockingYou.push_back(worldModelBlockerRow(row, snapshot, moment, zone));
    }
    for (const auto& row : response.tasksYoureBlocking) {
        projection.tasksYoureBlocking.push_back(worldModelBlockerRow(row, snapshot, moment, zone));
    }
    projection.teamPressure =
        worldModelTeamPressure(response, snapshot, static_cast<std::int64_t>(projection.tasksBlockingYou.size()),
                               static_cast<std::int64_t>(projection.tasksYoureBlocking.size()), toldApartNames);
    return projection;
}

}  // namespace dovede::MomentumAnalyticsProjectionFactory
