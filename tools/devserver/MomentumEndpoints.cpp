/*
 * Answers the momentum route of one project, computing the result afresh for each request. The
 * handler checks project access, settles the instant and the viewer, and hands the project's
 * snapshot to momentumOf. That function takes blocker rows from the core projection and turns them
 * into the viewer's task rows, then into a pressure reading per member and a team summary. Team
 * counts leave the server only as coarse buckets, and projects below the member minimum get
 * privacy entries in place of team views.
 */
#include <httplib.h>

#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/json/Iso8601.hpp"
#include "core/models/momentum/server/DovedeMomentumFacadeResponseJson.hpp"
#include "core/models/responsibility/TaskFlowWaitBand.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;

// A view about the team is shown only when the project has at least this many members,
// so that no reading points at one person.
constexpr std::size_t teamViewMinimumMembers = 3;

// The bounds are inclusive and tested from low to high, so the order of the checks matters: 4
// gives "2_to_4", 5 gives "5_to_9" and 10 gives "10_plus".
std::string countBucket(std::size_t count) {
    if (count == 0) return "0";
    if (count == 1) return "1";
    if (count <= 4) return "2_to_4";
    if (count <= 9) return "5_to_9";
    return "10_plus";
}

// Day 2 still falls in the first bucket and day 7 in the second; a negative age also lands in the
// first.
std::string ageBucket(std::int64_t days) {
    if (days <= 2) return "days_0_to_2";
    if (days <= 7) return "days_3_to_7";
    return "days_8_plus";
}

// A row for which classify gives no band counts as not long.
bool isLongWait(const MomentumBlockerRow& row) {
    const auto band = TaskFlowWaitBands::classify(row.waitingDays);
    return band && isLongOrWorse(*band);
}

// The server's reason codes of a row, from the same estimate the client makes.
std::vector<std::string> reasonCodes(const MomentumBlockerRow& row) {
    // A row yields each code at most once, so counting codes over rows counts rows. A review
    // blocker with one downstream item, two affected people and a long wait gives review_queue,
    // downstream_risk, many_people_affected and aging_blocker, in that order.
    std::vector<std::string> codes;
    if (row.blockerKind) {
        switch (*row.blockerKind) {
        case BlockerKind::dependency: codes.emplace_back("dependency_wait"); break;
        case BlockerKind::decision: codes.emplace_back("decision_wait"); break;
        case BlockerKind::meeting: codes.emplace_back("meeting_coordination"); break;
        case BlockerKind::review: codes.emplace_back("review_queue"); break;
        }
    }
    if (row.downstreamCount > 0) codes.emplace_back("downstream_risk");
    if (row.affectedPersonCount >= 2) codes.emplace_back("many_people_affected");
    if (isLongWait(row)) codes.emplace_back("aging_blocker");
    return codes;
}

// The age bucket and the blocker kind are set only when the row has them, so a client must expect
// task rows without either.
DovedeMomentumTaskRow taskRow(const MomentumBlockerRow& row) {
    DovedeMomentumTaskRow task;
    task.workItemID = row.id;
    task.impactBand = std::string(rawValue(row.impactBand));
    task.impactScore = row.impactScore;
    task.reasonCodes = reasonCodes(row);
    if (row.waitingDays) task.ageBucket = ageBucket(*row.waitingDays);
    if (row.blockerKind) task.blockerKind = std::string(rawValue(*row.blockerKind));
    task.ownerPersonID = row.ownerID;
    return task;
}

// Nothing is withheld here, so the second count is 0 and the reason list is empty; in
// suppressedStatus both counts equal the requested number.
DovedeMomentumPrivacyStatus shownStatus(std::size_t requested) {
    return DovedeMomentumPrivacyStatus{200, static_cast<std::int64_t>(requested), 0, false, {}};
}

DovedeMomentumPrivacyStatus suppressedStatus(std::size_t requested) {
    return DovedeMomentumPrivacyStatus{200, static_cast<std::int64_t>(requested),
                                       static_cast<std::int64_t>(requested), true, {"cohort_below_k"}};
}

// The project's momentum as one member sees it: the core's blocker rows over the server's
// snapshot, each member's pressure from the blockers they hold, and the team views only
// for a project with enough members.
DovedeMomentumFacadeResponse momentumOf(const WorkspaceSnapshot& snapshot, const std::vector<StoredMember>& members,
                                        const std::optional<PersonID>& viewer, Instant asOf) {
    const TimeZone zone = TimeZone::utc();
    const auto local = MomentumAnalyticsProjectionFactory::localMomentum(snapshot, asOf, zone, viewer);
    DovedeMomentumFacadeResponse response;
    response.asOf = asOf;
    for (const auto& row : local.tasksBlockingYou) response.tasksBlockingYou.push_back(taskRow(row));
    for (const auto& row : local.tasksYoureBlocking) response.tasksYoureBlocking.push_back(taskRow(row));
    response.privacy["self_or_task_view"] =
        shownStatus(local.tasksBlockingYou.size() + local.tasksYoureBlocking.size());

    // Returning here leaves teamMembers empty and teamSummary unset, so no team figure is even
    // computed. Two members give suppressed entries, three give the full views.
    if (members.size() < teamViewMinimumMembers) {
        response.privacy["team_pressure_view"] = suppressedStatus(members.size());
        response.privacy["team_summary_view"] = suppressedStatus(members.size());
        return response;
    }
    // Both lists feed the team figures below. They are copied because local is const.
    std::vector<MomentumBlockerRow> all = local.tasksBlockingYou;
    all.insert(all.end(), local.tasksYoureBlocking.begin(), local.tasksYoureBlocking.end());
    std::size_t highPressure = 0;
    std::size_t critical = 0;
    std::set<PersonID> blockedPeople;
    std::map<std::string, std::size_t> reasonCounts;
    for (const auto& row : all) {
        if (row.impactBand == MomentumImpactBand::high) ++critical;
        for (const auto& code : reasonCodes(row)) ++reasonCounts[code];
        // The row carries only a count of affected people, so their ids come from the work item.
        // The set counts someone held up by several blockers once, and a row whose item is not in
        // the snapshot adds nobody.
        if (const auto item = snapshot.workItems.find(row.id); item != snapshot.workItems.end()) {
            for (const auto& person : item->second.affectedPersonIDs) blockedPeople.insert(person);
        }
    }
    for (const auto& member : members) {
        DovedeMomentumTeamMemberRow reading;
        reading.personID = PersonID(member.personID);
        std::size_t held = 0;
        std::size_t aging = 0;
        std::size_t heldCritical = 0;
        std::set<PersonID> affected;
        std::vector<std::string> reasons;
        for (const auto& row : all) {
            // A blocker counts toward the member who owns it; one whose owner is not a member
            // appears only in the project totals.
            if (row.ownerID != reading.personID) continue;
            ++held;
            if (isLongWait(row)) ++aging;
            if (row.impactBand == MomentumImpactBand::high) ++heldCritical;
            // reasonCodes returns a fresh vector that lives for the whole loop, so its strings can
            // be moved out. The search keeps codes unique in first-seen order.
            for (auto& code : reasonCodes(row)) {
                if (std::ranges::find(reasons, code) == reasons.end()) reasons.push_back(std::move(code));
            }
            if (const auto item = snapshot.workItems.find(row.id); item != snapshot.workItems.end()) {
                for (const auto& person : item->second.affectedPersonIDs) affected.insert(person);
            }
        }
        // A single high-impact blocker is enough for "high", as are five of any kind. Two to four,
        // or one long-waiting one, give "medium"; one recent blocker without high impact gives
        // "low".
        const bool high = held >= 5 || heldCritical > 0;
        reading.pressureBand = high ? "high" : (held >= 2 || aging > 0) ? "medium" : "low";
        if (high) ++highPressure;
        reading.trend = "steady";
        reading.visibleReasonCodes = std::move(reasons);
        reading.activeBlockerCountBucket = countBucket(held);
        reading.affectedPeopleCountBucket = countBucket(affected.size());
        reading.agingBlockerCountBucket = countBucket(aging);
        reading.criticalBlockerCountBucket = countBucket(heldCritical);
        response.teamMembers.push_back(std::move(reading));
    }
    DovedeMomentumTeamSummary summary;
    summary.activeBlockerCountBucket = countBucket(all.size());
    summary.blockedPeopleCountBucket = countBucket(blockedPeople.size());
    summary.highPressurePeopleCountBucket = countBucket(highPressure);
    summary.criticalImpactBlockerCountBucket = countBucket(critical);
    // The map hands over codes in alphabetical order and the stable sort keeps that order among
    // ties, so the top three are repeatable. Counts of aging_blocker 1, decision_wait 2,
    // downstream_risk 3 and review_queue 2 give downstream_risk, decision_wait, review_queue.
    std::vector<std::pair<std::string, std::size_t>> ranked(reasonCounts.begin(), reasonCounts.end());
    std::ranges::stable_sort(ranked, [](const auto& lhs, const auto& rhs) { return lhs.second > rhs.second; });
    for (std::size_t index = 0; index < ranked.size() && index < 3; ++index) {
        summary.topReasonCodes.push_back(ranked[index].first);
    }
    summary.trend = "steady";
    response.teamSummary = std::move(summary);
    response.privacy["team_pressure_view"] = shownStatus(members.size());
    response.privacy["team_summary_view"] = shownStatus(members.size());
    return response;
}

// A workspace's momentum views of one project, computed from the project's own events.
class MomentumEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    void momentum(const StoredUser& user, const Request& request, Response& response) {
        // The workspace id comes from the path and the project id from the query; a missing
        // project_id reaches projectAccess as an empty string.
        auto reached = shared.projectAccess(request.matches[1], request.get_param_value("project_id"), user, response);
        if (!reached) return;
        Instant asOf = Instant::fromUnixSeconds(shared.now());
        // A malformed as_of is refused rather than replaced by the current time. The value only
        // sets the instant given to the projection; the project state read below does not depend
        // on it.
        if (request.has_param("as_of")) {
            auto parsed = iso8601::parseInternetDateTime(request.get_param_value("as_of"), false);
            if (!parsed) return fail(response, 422, "as_of must be a date and time.", "COMMAND_INVALID");
            asOf = *parsed;
        }
        const auto members = shared.members(reached->granted.workspace);
        // An empty person id must become "no viewer" rather than a PersonID made from an empty
        // string.
        const std::optional<PersonID> viewer =
            reached->granted.member.personID.empty() ? std::nullopt
                                                     : std::optional(PersonID(reached->granted.member.personID));
        std::optional<DovedeMomentumFacadeResponse> computed;
        // The response is built inside the callback, where the state is at hand, and only the
        // finished value leaves it. The lambda captures locals by reference, so it relies on
        // inspect running it before returning.
        const bool known = shared.context.logs.inspect(reached->project.id, [&](const ProjectState& state) {
            computed = momentumOf(state.snapshot, members, viewer, asOf);
        });
        // A project the logs do not know gets an ordinary answer over an empty snapshot. This also
        // guarantees that computed holds a value before it is dereferenced below.
        if (!known) computed = momentumOf(WorkspaceSnapshot::empty(), members, viewer, asOf);
        computed->workspaceID = reached->granted.workspace.id;
        computed->projectID = reached->project.id;
        answer(response, json::Codec<DovedeMomentumFacadeResponse>::encode(*computed));
    }
};

}  // namespace

void installMomentumEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    // The lambda below captures by reference but is used only during this call; the area itself is
    // passed on as a shared pointer.
    const auto area = std::make_shared<MomentumEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    server.Get(workspacePattern + "/world-model/momentum", on(&MomentumEndpoints::momentum));
}

}  // namespace dovede::devserver
