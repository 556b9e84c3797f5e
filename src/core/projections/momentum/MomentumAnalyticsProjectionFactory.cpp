/*
 * Turns a replay of the project's history into the momentum model: task rows, score, trend,
 * headline and the list of people waited on. A full build splits the tasks between the viewer's
 * waiting rows and the flow rows, while a continued one takes out and reinserts only the rows the
 * replay reports as reached. Both then run the same summary, which reads the finished rows and so
 * has to come last. Row order rests on composed title keys and identifiers, so that a patched list
 * matches a rebuilt one. Replacing recorded names by told-apart ones is a separate pass over a
 * finished model.
 */
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <variant>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/momentum/MomentumBucketReplay.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::MomentumAnalyticsProjectionFactory {

namespace {

// The share of active tasks that are not blocked, rounded: 3 active with 1 blocked gives 66.67 and
// so 67. The counts are unsigned, so blocked must not exceed active, or the subtraction wraps. No
// active task counts as 100.
int momentumPercentage(std::size_t active, std::size_t blocked) {
    if (active == 0) return 100;
    const double share = static_cast<double>(active - blocked) / static_cast<double>(active) * 100.0;
    return std::clamp(static_cast<int>(std::round(share)), 0, 100);
}

// With no active task the default projection is returned instead of a percentage worked out from
// zero tasks; score does the same, so both routes to the current score agree on an empty project.
MomentumScoreProjection momentumScoreOf(std::size_t active, std::size_t blocked) {
    if (active == 0) return MomentumScoreProjection{};
    return MomentumScoreProjection{momentumPercentage(active, blocked), static_cast<std::int64_t>(blocked),
                                   static_cast<std::int64_t>(active)};
}

// A given now wins; without one the analysis date is taken from the snapshot itself, so the result
// does not hang on the clock.
Instant momentumAnalysisInstant(const WorkspaceSnapshot& snapshot, std::optional<Instant> now) {
    return now ? *now : WorkspaceAnalysisDate::latest(snapshot, true);
}

// A text's key in plain string order: its Unicode scalar values after canonical
// composition. ASCII text is its own composition, so most titles skip the normaliser.
std::string plainOrderKey(const std::string& text) {
    const bool ascii = std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? text : text::nfc(text);
}

// Expects titles already passed through plainOrderKey, since they are compared as raw strings. The
// identifier settles equal titles, which keeps the order of two different tasks fixed whatever
// order the tables are walked in.
bool flowTieBreakBefore(const std::string& lhsTitle, const WorkItemID& lhsID, const std::string& rhsTitle,
                        const WorkItemID& rhsID) {
    if (lhsTitle != rhsTitle) return lhsTitle < rhsTitle;
    return lhsID.rawValue < rhsID.rawValue;
}

// The names set into these phrases are people's own: each is isolated and bounded, so that
// no name reorders, breaks or overruns the line it is drawn in.
std::string flowAnnotationPhrase(const TaskFlowStall::Cause& cause, const std::optional<std::string>& rawOwnerName,
                                 bool ownedByViewer) {
    // Only the name placed in the phrase is bounded here; callers pass the raw name.
    // withNamesApart calls this function again with the same raw name to find the phrase inside a
    // finished annotation, so the result must depend on nothing but the arguments.
    const std::optional<std::string> ownerName =
        rawOwnerName ? std::optional(IsolatedText::bounded(*rawOwnerName)) : std::nullopt;
    // For a blocker the viewer's own holding is tested before the name, so the viewer reads "your
    // review" and not their own name. An owner without a known name gets the general wording.
    if (const auto* blocker = std::get_if<TaskFlowStall::BlockerCause>(&cause)) {
        switch (blocker->kind) {
        case BlockerKind::dependency:
            if (ownedByViewer) return "your dependency";
            return ownerName ? "dependency on " + *ownerName : "waiting on a dependency";
        case BlockerKind::decision:
            if (ownedByViewer) return "your decision";
            return ownerName ? "decision needed from " + *ownerName : "decision needed";
        case BlockerKind::meeting:
            if (ownedByViewer) return "your meeting";
            return ownerName ? "meeting with " + *ownerName : "meeting required";
        case BlockerKind::review:
            if (ownedByViewer) return "your review";
            return ownerName ? "review with " + *ownerName : "review needed";
        }
    }
    switch (std::get<TaskFlowStall::StatusCause>(cause).status) {
    case WorkStatus::waiting: return "waiting";
    case WorkStatus::blocked: return "blocked";
    case WorkStatus::needsDecision: return "waiting on a decision";
    case WorkStatus::meetingRequired: return "meeting required";
    default: return "stalled";
    }
}

// Names the first in sorted order and counts the rest: C, A and B give "affects A + 2". Takes the
// list by value because it sorts it, and sorts the raw names before bounding the one it shows. An
// empty list gives no phrase.
std::optional<std::string> flowAffectsPhrase(std::vector<std::string> names) {
    if (names.empty()) return std::nullopt;
    std::ranges::sort(names);
    std::string phrase = "affects " + IsolatedText::bounded(names.front());
    if (names.size() > 1) phrase += " + " + std::to_string(names.size() - 1);
    return phrase;
}

std::string flowWaitClause(std::int64_t days) {
    if (days == 0) return "today";
    if (days == 1) return "1 day";
    return std::to_string(days) + " days";
}

// Finds the earliest meeting, from now on, that is meant to resolve a blocker and is tied to the
// task. The tie may be recorded on either side: in the meeting's related items or in the task's
// own meetingID. A meeting starting exactly now still counts. The pointer leads into the
// snapshot's table, so it must not outlive the snapshot; it is null when no meeting fits.
const Meeting* releasingMeeting(const WorkItem& item, const WorkspaceSnapshot& snapshot, Instant now) {
    const Meeting* chosen = nullptr;
    for (const auto& [id, meeting] : snapshot.meetings) {
        if (meeting.effect != MeetingMomentumEffect::resolvingBlocker || meeting.startsAt < now) continue;
        const bool related = std::ranges::find(meeting.relatedItemIDs, item.id) != meeting.relatedItemIDs.end() ||
                             (item.meetingID && *item.meetingID == meeting.id);
        if (!related) continue;
        // Equal start times go to the smaller identifier, so the choice never depends on
        // the table's order.
        if (!chosen || meeting.startsAt < chosen->startsAt ||
            (meeting.startsAt == chosen->startsAt && meeting.id.rawValue < chosen->id.rawValue)) {
            chosen = &meeting;
        }
    }
    return chosen;
}

// Gives nothing both for a missing identifier and for a person who has no record, so callers treat
// an unknown owner like a nameless one.
std::optional<std::string> personName(const WorkspaceSnapshot& snapshot, const std::optional<PersonID>& id) {
    if (!id) return std::nullopt;
    const auto found = snapshot.people.find(*id);
    if (found == snapshot.people.end()) return std::nullopt;
    return found->second.name;
}

// Blockers are keyed by the identifier of the task they hold up, so a task has at most one. The
// pointer leads into the snapshot's table.
const Blocker* blockerOf(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID) {
    const auto found = snapshot.blockers.find(itemID);
    return found == snapshot.blockers.end() ? nullptr : &found->second;
}

// An open task whose blocker the viewer holds while somebody else waits on it.
bool waitsOnViewer(const WorkItem& item, const Blocker* blocker, const PersonID& viewerID) {
    // ownerID is optional, and an empty one never equals the viewer, so a blocker without an owner
    // is ruled out here as well.
    if (!blocker || blocker->ownerID != viewerID || item.status == WorkStatus::complete) return false;
    return std::ranges::any_of(item.affectedPersonIDs, [&](const PersonID& person) { return person != viewerID; });
}

// One task's row (the flow rows' and the waiting-on-you rows' builder); `affectsNames`
// is given for the waiting-on-you rows only.
TaskFlowRow buildFlowRow(const WorkItem& item, const MomentumBucketReplay& replay, const TimeZone& zone,
                         const std::optional<PersonID>& viewerID, const std::vector<std::string>* affectsNames) {
    const WorkspaceSnapshot& current = replay.current();
    const Instant now = replay.analysisDate();
    TaskFlowRow row;
    row.id = item.id;
    row.title = item.title.str();
    row.downstreamCount = static_cast<std::int64_t>(item.downstreamIDs.size());
    const auto& dates = replay.bucketDates();
    row.cells.reserve(dates.size());
    // The task's column is looked up once and then read for each bucket, rather than searching by
    // identifier for every cell.
    const auto column = replay.column(item.id);
    for (std::size_t bucket = 0; bucket < dates.size(); ++bucket) {
        row.cells.push_back(TaskFlowDayCell{dates[bucket], dates[bucket], replay.state(column, bucket)});
    }
    // The stall is judged by the current state and not by the last cell. A moving or complete task
    // leaves here with its cells and no stall, which is what headline and waitingOnYouRow test
    // for.
    if (dayState(item, current) != TaskFlowDayState::stalled) return row;

    TaskFlowStall stall;
    const Blocker* blocker = blockerOf(current, item.id);
    // A blocker record takes precedence over the status as the cause, and only a blocker can give
    // an owner. A task stalled by its status alone therefore has no ownerID and no ownerName.
    if (blocker) {
        stall.cause = TaskFlowStall::BlockerCause{blocker->kind};
        stall.ownerID = blocker->ownerID;
    } else {
        stall.cause = TaskFlowStall::StatusCause{item.status};
    }
    stall.ownerName = personName(current, stall.ownerID);
    stall.ownedByViewer = viewerID && stall.ownerID && *stall.ownerID == *viewerID;
    // Without a waitingSince the stall stays undated: stalledOn and waitingDays are empty, the
    // annotation names no day, and the row sorts after the dated ones. flowRowKey makes the same
    // distinction and must stay in step with this.
    if (blocker && blocker->waitingSince) {
        stall.waitingDays = WorkspaceAnalysisDate::wholeCalendarDays(*blocker->waitingSince, now, zone);
        stall.stalledOn = blocker->waitingSince;
        stall.stalledBeforeWindow = !dates.empty() && *blocker->waitingSince < dates.front();
    }
    const Meeting* meeting = releasingMeeting(item, current, now);
    if (meeting) {
        stall.releasingMeetingTitle = meeting->title;
        stall.releaseNote = meeting->title + " " + WorkspaceAnalysisDate::relativeDayLabel(meeting->startsAt, now, zone) +
                            " should release this";
    }

    const std::string phrase = flowAnnotationPhrase(stall.cause, stall.ownerName, stall.ownedByViewer);
    std::optional<std::string> tail = affectsNames ? flowAffectsPhrase(*affectsNames) : std::nullopt;
    // The people affected take the single place at the end of the annotation; the length of the
    // wait is used only when there are none to name. A wait of 0 days adds no tail, while 1 gives
    // "1 day" and 4 gives "4 days".
    if (!tail && stall.waitingDays && *stall.waitingDays >= 1) tail = flowWaitClause(*stall.waitingDays);
    if (!stall.stalledOn) {
        stall.annotation = "Stalled \u2014 " + phrase;
    } else {
        const std::string head = stall.stalledBeforeWindow
                                     ? std::string("Stalled before this window")
                                     : "Stalled " + WorkspaceAnalysisDate::relativeDayLabel(*stall.stalledOn, now, zone);
        // The dash between head and phrase, and the dot before the tail, are searched for by
        // withNamesApart when it swaps names. Changing either here without changing it there would
        // leave recorded names in the annotation.
        stall.annotation = head + " \u2014 " + phrase;
    }
    if (tail) stall.annotation += " \u00B7 " + *tail;
    row.stall = std::move(stall);
    return row;
}

// Puts a row into rows already in the order of `before` (over title keys), where a sort of
// them all would put it.
template <typename Before>
void insertRow(std::vector<TaskFlowRow>& rows, TaskFlowRow row, Before before) {
    // Needs rows already sorted by the same `before`, because partition_point searches by halves.
    // The new row is still read by that search, so it is moved only afterwards.
    const std::string key = plainOrderKey(row.title);
    const auto place = std::ranges::partition_point(
        rows, [&](const TaskFlowRow& listed) { return before(listed, plainOrderKey(listed.title), row, key); });
    rows.insert(place, std::move(row));
}

// Stable sort of rows by a "before" over precomputed title keys.
template <typename Before>
void sortRows(std::vector<TaskFlowRow>& rows, Before before) {
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) keys.emplace_back(plainOrderKey(rows[index].title), index);
    // The comparison reads the rows through their indices, so the rows must stay in place until
    // the keys are sorted; only then are they moved out in key order. Each title is composed once
    // instead of at every comparison.
    std::ranges::stable_sort(keys, [&](const auto& lhs, const auto& rhs) {
        return before(rows[lhs.second], lhs.first, rows[rhs.second], rhs.first);
    });
    std::vector<TaskFlowRow> sorted;
    sorted.reserve(rows.size());
    for (const auto& key : keys) sorted.push_back(std::move(rows[key.second]));
    rows = std::move(sorted);
}

// Rows with a stall date come first, oldest first; all others follow, ordered by title and
// identifier. A row without a stall is treated like an undated one. The title arguments are
// plainOrderKey results, not raw titles.
bool stalledBefore(const TaskFlowRow& lhs, const std::string& lhsTitle, const TaskFlowRow& rhs,
                   const std::string& rhsTitle) {
    const std::optional<Instant> left = lhs.stall ? lhs.stall->stalledOn : std::nullopt;
    const std::optional<Instant> right = rhs.stall ? rhs.stall->stalledOn : std::nullopt;
    if (left && !right) return true;
    if (!left && right) return false;
    if (left && right && *left != *right) return *left < *right;
    return flowTieBreakBefore(lhsTitle, lhs.id, rhsTitle, rhs.id);
}

// Where a flow row stands, known before the row is built: dated stalls oldest first, then
// undated stalls, open tasks and done tasks, each most recently updated first; equal
// ones by title, then identifier.
struct FlowRowKey {
    // Groups compare by their declared order, so rearranging these names rearranges the list on
    // display.
    enum class Group { datedStall, undatedStall, open, done };
    Group group = Group::open;
    Instant stalledOn;
    Instant updatedAt;
    std::string title;
    // Borrowed from the task in the snapshot: a key is usable only while that snapshot's table
    // stands unchanged.
    const WorkItemID* id = nullptr;

    friend bool operator<(const FlowRowKey& lhs, const FlowRowKey& rhs) {
        if (lhs.group != rhs.group) return lhs.group < rhs.group;
        // Among dated stalls the update time is ignored, so two that began at the same instant go
        // straight to the title. In the other groups stalledOn is not looked at, which is why it
        // may be left at its default there.
        if (lhs.group == Group::datedStall) {
            if (lhs.stalledOn != rhs.stalledOn) return lhs.stalledOn < rhs.stalledOn;
        } else if (lhs.updatedAt != rhs.updatedAt) {
            return lhs.updatedAt > rhs.updatedAt;
        }
        return flowTieBreakBefore(lhs.title, *lhs.id, rhs.title, *rhs.id);
    }
};

// The key of a task's row, from what its row would say: stalled (with the date its
// blocker gives), else open or done.
FlowRowKey flowRowKey(const WorkItem& item, const WorkspaceSnapshot& current) {
    FlowRowKey key{.updatedAt = item.updatedAt, .title = plainOrderKey(item.title.str()), .id = &item.id};
    switch (dayState(item, current)) {
    case TaskFlowDayState::stalled: {
        const Blocker* blocker = blockerOf(current, item.id);
        // This must pick the date just as buildFlowRow sets stalledOn, or a row would stand in a
        // place its own annotation contradicts.
        if (blocker && blocker->waitingSince) {
            key.group = FlowRowKey::Group::datedStall;
            key.stalledOn = *blocker->waitingSince;
        } else {
            key.group = FlowRowKey::Group::undatedStall;
        }
        break;
    }
    case TaskFlowDayState::complete: key.group = FlowRowKey::Group::done; break;
    default: key.group = FlowRowKey::Group::open; break;
    }
    return key;
}

// Whether a task has a flow row: every task but those complete before the window.
bool hasFlowRow(const WorkItem& item, const MomentumBucketReplay& replay) {
    // Unfinished tasks pass before the bucket dates are touched. For a complete task there must be
    // at least one bucket, since front and bucket 0 are read; callers turn away an empty window
    // first.
    if (item.status != WorkStatus::complete) return true;
    // Two signs that the work was done before the window opened: the last update is older than the
    // first bucket, or the first bucket already shows the task complete. Either one is enough to
    // leave the row out.
    return !(item.updatedAt < replay.bucketDates().front() || replay.state(item.id, 0) == TaskFlowDayState::complete);
}

// The row of a task waiting on the viewer, naming the others it affects; none when the
// task is not stalled.
std::optional<TaskFlowRow> waitingOnYouRow(const WorkItem& item, const MomentumBucketReplay& replay,
                                           const PersonID& currentUserID, const TimeZone& zone) {
    const WorkspaceSnapshot& current = replay.current();
    std::vector<std::string> names;
    std::set<PersonID> seen;
    for (const auto& personID : item.affectedPersonIDs) {
        // Skips the viewer and repeated entries, so nobody is counted twice in "affects A + 2".
        // withNamesApart rebuilds this same list and has to follow the same rules for its match to
        // succeed.
        if (personID == currentUserID || !seen.insert(personID).second) continue;
        // A person without a record adds no name. If none is left, the row falls back on the
        // length of the wait as its tail.
        if (auto name = personName(current, personID)) names.push_back(std::move(*name));
    }
    auto row = buildFlowRow(item, replay, zone, currentUserID, &names);
    if (!row.stall) return std::nullopt;
    return row;
}

// Builds the ordered flow rows of all tasks except the excluded ones and those finished before the
// window. With no buckets there are no rows. The keys point into the replay's current snapshot,
// which stays unchanged while they are in use.
std::vector<TaskFlowRow> flowRowsOf(const MomentumBucketReplay& replay, const TimeZone& zone,
                                    const std::optional<PersonID>& viewerID,
                                    const std::unordered_set<WorkItemID>& excluding) {
    if (replay.bucketDates().empty()) return {};
    const WorkspaceSnapshot& current = replay.current();
    // Ordered by their keys first, so each row is built once, in its place.
    std::vector<std::pair<FlowRowKey, const WorkItem*>> keys;
    keys.reserve(current.workItems.size());
    for (const auto& [id, item] : current.workItems) {
        if (excluding.contains(id) || !hasFlowRow(item, replay)) continue;
        keys.emplace_back(flowRowKey(item, current), &item);
    }
    // A plain sort is enough: each key ends in its task's own identifier, so no two keys are equal
    // and the table's order cannot show through.
    std::ranges::sort(keys, [](const auto& lhs, const auto& rhs) { return lhs.first < rhs.first; });
    std::vector<TaskFlowRow> rows;
    rows.reserve(keys.size());
    for (const auto& [key, item] : keys) rows.push_back(buildFlowRow(*item, replay, zone, viewerID, nullptr));
    return rows;
}

// The identifiers come from an unordered set, so the rows are collected in arbitrary order and
// sorted at the end. An identifier without a task is passed over. As in flowRowsOf, an empty
// window gives no rows.
std::vector<TaskFlowRow> waitingOnYouRowsOf(const MomentumBucketReplay& replay,
                                            const std::unordered_set<WorkItemID>& itemIDs,
                                            const PersonID& currentUserID, const TimeZone& zone) {
    if (replay.bucketDates().empty()) return {};
    const WorkspaceSnapshot& current = replay.current();
    std::vector<TaskFlowRow> rows;
    for (const auto& id : itemIDs) {
        const auto found = current.workItems.find(id);
        if (found == current.workItems.end()) continue;
        if (auto row = waitingOnYouRow(found->second, replay, currentUserID, zone)) rows.push_back(std::move(*row));
    }
    sortRows(rows, stalledBefore);
    return rows;
}

}  // namespace

// Completion is tested first, so a finished task counts as complete even while a blocker record
// for it remains. After that, either a blocked status or a blocker record is enough to make it
// stalled.
TaskFlowDayState dayState(const WorkItem& item, const WorkspaceSnapshot& snapshot) {
    if (item.status == WorkStatus::complete) return TaskFlowDayState::complete;
    if (isBlocked(item) || snapshot.blockers.contains(item.id)) return TaskFlowDayState::stalled;
    return TaskFlowDayState::moving;
}

// A task that is absent from the given snapshot is reported as not started, not as an error.
TaskFlowDayState dayState(const WorkItemID& itemID, const WorkspaceSnapshot& snapshot) {
    const auto found = snapshot.workItems.find(itemID);
    if (found == snapshot.workItems.end()) return TaskFlowDayState::notStarted;
    return dayState(found->second, snapshot);
}

// Counts straight from a snapshot, without a replay. Complete tasks count neither as active nor as
// blocked: 5 tasks with 1 complete and 1 stalled make 4 active, 1 blocked and a score of 75.
MomentumScoreProjection score(const WorkspaceSnapshot& snapshot) {
    std::size_t active = 0;
    std::size_t blocked = 0;
    for (const auto& [id, item] : snapshot.workItems) {
        const auto state = dayState(item, snapshot);
        if (state == TaskFlowDayState::complete) continue;
        ++active;
        if (state == TaskFlowDayState::stalled) ++blocked;
    }
    if (active == 0) return MomentumScoreProjection{};
    return MomentumScoreProjection{momentumPercentage(active, blocked), static_cast<std::int64_t>(blocked),
                                   static_cast<std::int64_t>(active)};
}

// Compares the last point with the nearest earlier one that differs, so a flat stretch at the end
// does not hide the last movement. Scores 60, 80, 80 skip the equal 80 and give rising from 60. A
// trend with one point, or with equal points throughout, is steady.
MomentumDelta delta(const std::vector<MomentumTrendPoint>& trend) {
    if (trend.empty()) return MomentumDelta::steady();
    const int current = trend.back().scorePercentage;
    for (auto point = trend.rbegin() + 1; point != trend.rend(); ++point) {
        if (point->scorePercentage == current) continue;
        return current > point->scorePercentage ? MomentumDelta::rising(point->scorePercentage)
                                                : MomentumDelta::falling(point->scorePercentage);
    }
    return MomentumDelta::steady();
}

// Composes both titles at every call; code that sorts many rows uses stalledBefore with keys made
// beforehand.
bool stalledRowIsBefore(const TaskFlowRow& lhs, const TaskFlowRow& rhs) {
    return stalledBefore(lhs, plainOrderKey(lhs.title), rhs, plainOrderKey(rhs.title));
}

// Without a viewer no task is set aside as waiting on them and no stall is marked as theirs, so
// the list covers each task that hasFlowRow admits.
std::vector<TaskFlowRow> flowRows(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                  std::optional<Instant> now, const TimeZone& zone) {
    const MomentumBucketReplay replay(snapshot, range, momentumAnalysisInstant(snapshot, now));
    return flowRowsOf(replay, zone, std::nullopt, {});
}

// Decides in order: no active tasks, then any stall among the flow rows, then everything moving,
// then only tasks waiting on the viewer. The last case can arise because analytics keeps the
// viewer's waiting tasks out of the flow rows, so their stalls are not seen by the loop and come
// in as a count.
MomentumHeadline headline(const std::vector<TaskFlowRow>& flowRows, const MomentumScoreProjection& score,
                          std::int64_t waitingOnYouCount) {
    if (score.activeTaskCount < 1) return {MomentumHeadline::NoActiveTasks{}};
    const TaskFlowRow* oldest = nullptr;
    std::int64_t stalled = 0;
    for (const auto& row : flowRows) {
        if (!row.stall) continue;
        ++stalled;
        // The oldest stall is found by comparison and not taken from the front, so the rows may
        // arrive in any order.
        if (!oldest || stalledRowIsBefore(row, *oldest)) oldest = &row;
    }
    if (oldest) return {MomentumHeadline::Stuck{stalled, score.activeTaskCount, *oldest->stall}};
    if (waitingOnYouCount < 1) return {MomentumHeadline::AllMoving{score.activeTaskCount}};
    return {MomentumHeadline::AllWaitingOnYou{waitingOnYouCount}};
}

// Groups the unfinished, held-up tasks by the person who holds them, leaving out those the viewer
// holds. Tasks without a known holder share one unassigned group. Largest groups come first, then
// names in plain order, with the unassigned row at the end.
std::vector<WaitingOnRow> waitingOn(const WorkspaceSnapshot& snapshot, std::optional<Instant> now,
                                    const TimeZone& zone, const std::optional<PersonID>& currentUserID) {
    const Instant moment = momentumAnalysisInstant(snapshot, now);
    struct Group {
        std::int64_t count = 0;
        bool everyTaskHasBlocker = true;
        std::optional<BlockerKind> kind;
        bool kindsDiffer = false;
        std::int64_t waitedDays = 0;
        std::int64_t dated = 0;
    };
    std::map<PersonID, Group> byPerson;
    std::optional<Group> unassigned;
    for (const auto& [id, item] : snapshot.workItems) {
        if (item.status == WorkStatus::complete) continue;
        const auto found = snapshot.blockers.find(id);
        const Blocker* blocker = found == snapshot.blockers.end() ? nullptr : &found->second;
        // The test for a viewer matters: with no viewer, a blocker without an owner would compare
        // equal to the empty currentUserID and vanish from the unassigned group.
        if (blocker && currentUserID && blocker->ownerID == currentUserID) continue;
        if (!blocker && !isBlocked(item)) continue;
        // An owner who has no record in people is treated as unknown, which is also what lets the
        // lookup by `at` below find each grouped person.
        const bool known = blocker && blocker->ownerID && snapshot.people.contains(*blocker->ownerID);
        Group& group = known ? byPerson[*blocker->ownerID] : (unassigned ? *unassigned : unassigned.emplace());
        ++group.count;
        if (!blocker) {
            group.everyTaskHasBlocker = false;
            continue;
        }
        // Compared before it is first set, so the first blocker fixes the kind and a later,
        // different one marks the group as mixed.
        if (group.kind && *group.kind != blocker->kind) group.kindsDiffer = true;
        if (!group.kind) group.kind = blocker->kind;
        if (blocker->waitingSince) {
            group.waitedDays += WorkspaceAnalysisDate::wholeCalendarDays(*blocker->waitingSince, moment, zone);
            ++group.dated;
        }
    }
    const auto rowOf = [](WaitingOnRow::Party party, const Group& group) {
        WaitingOnRow row;
        row.party = std::move(party);
        row.blockerCount = group.count;
        // One kind is claimed for the group only if each of its tasks has a blocker and all those
        // blockers agree; a single task stalled by status alone withdraws it.
        if (group.everyTaskHasBlocker && !group.kindsDiffer) row.commonKind = group.kind;
        // Only dated blockers enter the average, in the sum and in the divisor. The division is
        // whole: waits of 3 and 4 days give 7 / 2 = 3.
        if (group.dated > 0) row.averageWaitingDays = group.waitedDays / group.dated;
        return row;
    };
    std::vector<WaitingOnRow> rows;
    for (const auto& [personID, group] : byPerson) {
        rows.push_back(rowOf(WaitingOnRow::Person{personID, snapshot.people.at(personID).name}, group));
    }
    // The grouping visits people by identifier, so two people of one name keep that order.
    std::ranges::stable_sort(rows, [](const WaitingOnRow& lhs, const WaitingOnRow& rhs) {
        if (lhs.blockerCount != rhs.blockerCount) return lhs.blockerCount > rhs.blockerCount;
        return plainOrderKey(lhs.name()) < plainOrderKey(rhs.name());
    });
    // Added after the sort, so it stays last even when its count is the largest.
    if (unassigned) rows.push_back(rowOf(WaitingOnRow::Unassigned{}, *unassigned));
    return rows;
}

// Collects the tasks waiting on the viewer by walking the blockers, whose keys are task
// identifiers; a blocker whose task is gone is skipped. analytics uses this one set both to fill
// the waiting rows and to exclude from the flow rows, so no task shows up in both.
std::unordered_set<WorkItemID> outboundItemIDs(const WorkspaceSnapshot& snapshot, const PersonID& currentUserID) {
    std::unordered_set<WorkItemID> outbound;
    for (const auto& [id, blocker] : snapshot.blockers) {
        if (blocker.ownerID != currentUserID) continue;
        const auto found = snapshot.workItems.find(id);
        if (found != snapshot.workItems.end() && waitsOnViewer(found->second, &blocker, currentUserID)) {
            outbound.insert(id);
        }
    }
    return outbound;
}

// Only assumptions in the challenged or escalated state are counted.
std::int64_t assumptionsAwaitingCall(const WorkspaceSnapshot& snapshot) {
    std::int64_t count = 0;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        if (std::holds_alternative<AssumptionState::Challenged>(assumption.state.value) ||
            std::holds_alternative<AssumptionState::Escalated>(assumption.state.value)) {
            ++count;
        }
    }
    return count;
}

namespace {

// Everything of the model but its rows, from the replay and the rows already made.
void summariseAnalytics(MomentumAnalyticsProjection& model, const MomentumBucketReplay& replay, const TimeZone& zone,
                        const std::optional<PersonID>& currentUserID) {
    const WorkspaceSnapshot& current = replay.current();
    const auto& dates = replay.bucketDates();
    // The last bucket holds every event: its counts are the current state's.
    model.currentScore = dates.empty() ? score(current)
                                       : momentumScoreOf(replay.activeCount(dates.size() - 1),
                                                         replay.stalledCount(dates.size() - 1));
    // A continued model still holds its earlier points, so they are dropped before the trend is
    // written again from the buckets.
    model.momentumTrend.clear();
    model.momentumTrend.reserve(dates.size());
    for (std::size_t bucket = 0; bucket < dates.size(); ++bucket) {
        const auto active = replay.activeCount(bucket);
        const auto stalled = replay.stalledCount(bucket);
        model.momentumTrend.push_back(MomentumTrendPoint{dates[bucket], dates[bucket], momentumPercentage(active, stalled),
                                                         static_cast<std::int64_t>(stalled),
                                                         static_cast<std::int64_t>(active)});
    }
    model.headline = headline(model.flowRows, model.currentScore,
                              static_cast<std::int64_t>(model.waitingOnYouRows.size()));
    // Reads the trend just written, so it must stay after the loop.
    model.delta = delta(model.momentumTrend);
    model.waitingOn = waitingOn(current, replay.analysisDate(), zone, currentUserID);
    model.assumptionsAwaitingCall = assumptionsAwaitingCall(current);
}

}  // namespace

// Builds the whole model from a replay. Without a viewer, waitingOnYouRows stays empty and each
// stalled task remains among the flow rows.
MomentumAnalyticsProjection analytics(const MomentumBucketReplay& replay, const TimeZone& zone,
                                      const std::optional<PersonID>& currentUserID) {
    const WorkspaceSnapshot& current = replay.current();
    MomentumAnalyticsProjection model;
    model.range = replay.range();
    if (currentUserID) {
        const auto outbound = outboundItemIDs(current, *currentUserID);
        model.flowRows = flowRowsOf(replay, zone, currentUserID, outbound);
        model.waitingOnYouRows = waitingOnYouRowsOf(replay, outbound, *currentUserID, zone);
    } else {
        model.flowRows = flowRowsOf(replay, zone, std::nullopt, {});
    }
    summariseAnalytics(model, replay, zone, currentUserID);
    return model;
}

// Brings a kept model up to the replay it was made from after that replay was continued. The
// viewer and the zone must be those the model was built with, since rows that were not reached
// keep their text and cells as they are.
void continueAnalytics(MomentumAnalyticsProjection& model, const MomentumBucketReplay& replay, const TimeZone& zone,
                       const std::optional<PersonID>& currentUserID) {
    const auto& reach = replay.lastReach();
    // Falls back on a full build when the replay says that every row is affected, when the range
    // differs, or when there are no buckets, which hasFlowRow could not handle.
    if (reach.everyRow || model.range != replay.range() || replay.bucketDates().empty()) {
        model = analytics(replay, zone, currentUserID);
        return;
    }
    if (!reach.items.empty()) {
        const WorkspaceSnapshot& current = replay.current();
        const auto reached = [&](const TaskFlowRow& row) { return reach.items.contains(row.id); };
        // Reached rows leave both lists before any goes back in. This lets a task change lists or
        // disappear, and keeps the remaining rows in order for the searches below.
        std::erase_if(model.flowRows, reached);
        std::erase_if(model.waitingOnYouRows, reached);
        for (const auto& itemID : reach.items) {
            const auto found = current.workItems.find(itemID);
            if (found == current.workItems.end()) continue;
            const WorkItem& item = found->second;
            // The same split that outboundItemIDs makes in a full build, decided for one task; the
            // two must agree, or a patched model would differ from a rebuilt one.
            if (currentUserID && waitsOnViewer(item, blockerOf(current, itemID), *currentUserID)) {
                if (auto row = waitingOnYouRow(item, replay, *currentUserID, zone)) {
                    insertRow(model.waitingOnYouRows, std::move(*row), stalledBefore);
                }
            } else if (hasFlowRow(item, replay)) {
                const auto key = flowRowKey(item, current);
                // Keys of the listed rows are worked out from the current snapshot, so `at` throws
                // if a listed task no longer exists there. Removed tasks must therefore be among
                // the reached ones, as must those whose key has changed, or the search would run
                // over a list out of order.
                const auto place = std::ranges::partition_point(model.flowRows, [&](const TaskFlowRow& listed) {
                    return flowRowKey(current.workItems.at(listed.id), current) < key;
                });
                model.flowRows.insert(place, buildFlowRow(item, replay, zone, currentUserID, nullptr));
            }
        }
    }
    // Runs even when no task was reached, because the score, trend, waiting list and assumption
    // count are read afresh from the replay and not patched.
    summariseAnalytics(model, replay, zone, currentUserID);
}

// Makes a replay for this one call and drops it afterwards; the model keeps its own rows and
// dates.
MomentumAnalyticsProjection analytics(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                      std::optional<Instant> now, const TimeZone& zone,
                                      const std::optional<PersonID>& currentUserID) {
    const MomentumBucketReplay replay(snapshot, range, momentumAnalysisInstant(snapshot, now));
    return analytics(replay, zone, currentUserID);
}

// Works on its own copy of the model and swaps recorded names for the given ones in the waiting
// list, the stalls and the headline. Without any such names the model goes back as it came.
MomentumAnalyticsProjection withNamesApart(MomentumAnalyticsProjection model,
                                           const std::unordered_map<PersonID, std::string>& toldApartNames,
                                           const WorkspaceSnapshot* current) {
    if (toldApartNames.empty()) return model;
    for (auto& row : model.waitingOn) {
        auto* person = std::get_if<WaitingOnRow::Person>(&row.party);
        if (!person) continue;
        // Only the name changes; the row keeps the place it got when sorted by recorded names.
        if (const auto apart = toldApartNames.find(person->id); apart != toldApartNames.end()) person->name = apart->second;
    }
    // The holder of a stall, and the phrase of its annotation that names her ("Stalled 3
    // days ago — review with …"): the annotation was made with her record's name.
    const auto nameHolder = [&](TaskFlowStall& stall) {
        if (!stall.ownerID || !stall.ownerName) return;
        const auto apart = toldApartNames.find(*stall.ownerID);
        if (apart == toldApartNames.end()) return;
        // The old phrase is made again from the recorded name, so this has to happen before
        // ownerName is overwritten below. For a stall held by the viewer both phrases read alike,
        // and the annotation stays the same.
        const std::string recorded = flowAnnotationPhrase(stall.cause, stall.ownerName, stall.ownedByViewer);
        const std::string shown = flowAnnotationPhrase(stall.cause, apart->second, stall.ownedByViewer);
        const std::string marker = " \u2014 ";
        // The first dash ends the head of the annotation, and the phrase follows directly. The
        // replacement is made only if the recorded phrase really stands there, so an annotation
        // worded otherwise is left as it is.
        if (const auto at = stall.annotation.find(marker);
            at != std::string::npos && std::string_view(stall.annotation).substr(at + marker.size()).starts_with(recorded)) {
            stall.annotation.replace(at + marker.size(), recorded.size(), shown);
        }
        stall.ownerName = apart->second;
    };
    const auto nameHolders = [&](std::vector<TaskFlowRow>& rows) {
        for (auto& row : rows) {
            if (row.stall) nameHolder(*row.stall);
        }
    };
    nameHolders(model.flowRows);
    nameHolders(model.waitingOnYouRows);
    // A row waiting on the viewer ends naming whom else its task affects ("· affects …"),
    // by the records' names: that tail is made again with the names told apart.
    for (auto& row : model.waitingOnYouRows) {
        // The affected people are listed only in the snapshot, so without one the tails keep their
        // recorded names.
        if (!current) break;
        const auto item = current->workItems.find(row.id);
        if (!row.stall || !row.stall->ownerID || item == current->workItems.end()) continue;
        std::vector<std::string> recorded;
        std::vector<std::string> shown;
        std::set<PersonID> seen;
        bool apart = false;
        for (const auto& personID : item->second.affectedPersonIDs) {
            // In these rows the holder of the stall is the viewer, so skipping the owner leaves
            // out the same person that waitingOnYouRow left out.
            if (personID == *row.stall->ownerID || !seen.insert(personID).second) continue;
            auto name = personName(*current, personID);
            if (!name) continue;
            const auto told = toldApartNames.find(personID);
            apart = apart || told != toldApartNames.end();
            shown.push_back(told != toldApartNames.end() ? told->second : *name);
            recorded.push_back(std::move(*name));
        }
        // With nobody told apart the tail is already right. Passing this point also means at least
        // one name was collected, so flowAffectsPhrase returns a phrase and may be dereferenced.
        if (!apart) continue;
        const std::string tail = " \u00B7 " + *flowAffectsPhrase(std::move(recorded));
        // Matched at the very end of the annotation, so an equal piece of text earlier on is not
        // touched. Each list is sorted by itself, so the person named first may change along with
        // the names, while the count after the plus stays the same.
        if (row.stall->annotation.ends_with(tail)) {
            row.stall->annotation.replace(row.stall->annotation.size() - tail.size(), tail.size(),
                                          " \u00B7 " + *flowAffectsPhrase(std::move(shown)));
        }
    }
    // The headline names the holder of the oldest stall.
    if (auto* stuck = std::get_if<MomentumHeadline::Stuck>(&model.headline.value)) nameHolder(stuck->oldest);
    return model;
}

}  // namespace dovede::MomentumAnalyticsProjectionFactory
