/*
 * Turns shared teams into what a card displays: sorted lists, finished sentences and affordances
 * stating what the viewer may do. The functions don't call one another and keep no state between
 * calls. Both list builders work the same way: compute each element's sort key once, stable-sort
 * the keyed entries, then strip the keys. Ownership comes from two places, the team's own
 * `viewerIsOwner()` answer and the roles in `members`.
 */
#include "core/projections/teams/TeamCardProjection.hpp"

#include <algorithm>

#include "core/support/text/DovedeTextOrder.hpp"
#include "core/support/text/IsolatedText.hpp"

namespace dovede::TeamCardProjection {

namespace {

// Only a count of exactly 1 takes the singular, so zero reads "0 projects".
std::string counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A missing name and an empty one both fall back to the general sentence, so no gap is left where
// the name would stand.
std::string linkedLine(const SharedTeamCompanyLink& link) {
    if (link.companyName && !link.companyName->empty()) return "Linked to " + *link.companyName + " in Yondel.";
    return "Linked to a company in Yondel.";
}

}  // namespace

std::vector<SharedTeam> visibleTeams(const std::vector<SharedTeam>& teams, std::string_view localeID) {
    struct Keyed {
        std::string nameKey;
        std::string idText;
        // Points into the caller's `teams`, which stays unchanged during the call, so sorting
        // moves keys and pointers instead of whole teams.
        const SharedTeam* team;
    };
    std::vector<Keyed> kept;
    for (const auto& team : teams) {
        if (team.deletedAt) continue;
        kept.push_back({DovedeTextOrder::sortKey(team.name, localeID), team.id.uuidString(), &team});
    }
    // Keys are compared as plain strings, so the locale's order comes entirely from `sortKey`. The
    // id text settles equal name keys, which keeps teams of one name in the same order however
    // they arrive.
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& lhs, const Keyed& rhs) {
        if (lhs.nameKey != rhs.nameKey) return lhs.nameKey < rhs.nameKey;
        return lhs.idText < rhs.idText;
    });
    std::vector<SharedTeam> visible;
    visible.reserve(kept.size());
    for (const auto& entry : kept) visible.push_back(*entry.team);
    return visible;
}

std::string summaryLine(const SharedTeam& team) {
    return counted(team.workspaceIDs.size(), "project", "projects") + " \u00B7 " +
           counted(team.members.size(), "person", "people");
}

std::optional<std::string> pendingInvitesLine(const SharedTeam& team) {
    const auto pending = team.livePendingInvites().size();
    if (pending == 0) return std::nullopt;
    return std::to_string(pending) + " pending " + (pending == 1 ? "invitation" : "invitations");
}

std::vector<TeamMemberRow> memberRows(const SharedTeam& team, const std::optional<UUID>& viewerUserID,
                                      std::string_view localeID) {
    // Counted over the whole roster before any row is built, because each row's `mayDemote`
    // depends on the total.
    const auto ownerCount = std::count_if(team.members.begin(), team.members.end(), [](const SharedTeamMember& m) {
        return m.role == SharedWorkspaceRole::owner;
    });
    struct Keyed {
        bool isOwner;
        std::string labelKey;
        TeamMemberRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(team.members.size());
    for (const auto& member : team.members) {
        TeamMemberRow row;
        row.id = member.id;
        row.userID = member.userID;
        row.label = member.displayLabel();
        row.isOwner = member.role == SharedWorkspaceRole::owner;
        // Without a viewer id the `&&` stops before the dereference, and no row is marked as the
        // viewer's.
        row.isViewer = viewerUserID && *viewerUserID == member.userID;
        // With one owner and two other members, the owner's row gets false and the others true;
        // with two owners, each row gets true.
        row.mayDemote = !row.isOwner || ownerCount > 1;
        row.viewerMayManage = team.viewerIsOwner();
        // Braced initializers are evaluated left to right, so the role and label are read from
        // `row` before the last one moves it away.
        keyed.push_back({row.isOwner, DovedeTextOrder::sortKey(row.label, localeID), std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& lhs, const Keyed& rhs) {
        if (lhs.isOwner != rhs.isOwner) return lhs.isOwner;
        return lhs.labelKey < rhs.labelKey;
    });
    std::vector<TeamMemberRow> rows;
    rows.reserve(keyed.size());
    for (auto& entry : keyed) rows.push_back(std::move(entry.row));
    return rows;
}

CompanyLinkAffordance companyLinkAffordance(const SharedTeam& team) {
    const bool owner = team.viewerIsOwner();
    if (const auto* linked = std::get_if<CompanyLinkState::Linked>(&team.companyLink.value)) {
        const std::string line = linkedLine(linked->link);
        return owner ? CompanyLinkAffordance::offerUnlink(line) : CompanyLinkAffordance::fact(line);
    }
    // Owners get only the fact here as well: a link exists, so the offer to make one below must
    // not be reached.
    if (std::holds_alternative<CompanyLinkState::Unreadable>(team.companyLink.value)) {
        return CompanyLinkAffordance::fact("Linked to a company in Yondel.");
    }
    if (owner) {
        return CompanyLinkAffordance::offerLink(std::string(companyLinkExplanation), std::string(companyLinkHelp));
    }
    return CompanyLinkAffordance::hidden();
}

DestructiveAffordance leaveAffordance(const SharedTeam& team, const std::optional<UUID>& viewerUserID) {
    DestructiveAffordance affordance;
    // Tested first because the next branch dereferences the id. The confirmation texts below are
    // filled in whichever branch ran.
    if (!viewerUserID) {
        affordance.disabledReason = std::string(unknownViewerReason);
    } else if (team.viewerMayLeave(*viewerUserID)) {
        affordance.isEnabled = true;
    } else {
        affordance.disabledReason = std::string(lastOwnerLeaveNotice);
    }
    affordance.confirmTitle = "Leave " + IsolatedText::isolated(team.name) + "?";
    const auto projects = team.workspaceIDs.size();
    const std::string first = projects == 0 ? std::string("You will lose access to anything it owns later.")
                                            : "You will lose access to its " +
                                                  counted(projects, "project", "projects") + ".";
    affordance.confirmMessage = first + " You can be invited back, but you cannot undo this yourself.";
    affordance.confirmActionTitle = "Leave team";
    return affordance;
}

}  // namespace dovede::TeamCardProjection
