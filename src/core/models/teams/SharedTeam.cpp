/*
 * Answers questions about a team from its member and invitation lists: what to call a member,
 * which invitations are pending and whether the viewer may leave. Nothing here changes the team.
 */
#include "core/models/teams/SharedTeam.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>

namespace dovede {

namespace {

// Whether the text holds anything besides space separators and horizontal tabs (line
// breaks count as content here).
bool holdsMoreThanSpacesAndTabs(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t offset = 0; offset < length;) {
        UChar32 c = 0;
        // Moves offset past one whole code point, which is why the loop header has no increment. A
        // no-break space is a space separator, so a name made only of those counts as blank.
        U8_NEXT(bytes, offset, length, c);
        if (c != '\t' && u_charType(c) != U_SPACE_SEPARATOR) return true;
    }
    return false;
}

}  // namespace

std::string SharedTeamMember::displayLabel() const {
    // A name of "  " gives the email; " Ann " is returned with its spaces.
    if (displayName && holdsMoreThanSpacesAndTabs(*displayName)) return *displayName;
    return email;
}

std::vector<SharedTeamInvite> SharedTeam::livePendingInvites() const {
    std::vector<SharedTeamInvite> pending;
    std::copy_if(invites.begin(), invites.end(), std::back_inserter(pending),
                 [](const SharedTeamInvite& invite) { return invite.status == SharedTeamInvite::pendingStatus; });
    return pending;
}

std::size_t SharedTeam::otherOwnerCount(const UUID& excludedUserID) const {
    return static_cast<std::size_t>(std::count_if(members.begin(), members.end(), [&](const SharedTeamMember& member) {
        return member.role == SharedWorkspaceRole::owner && member.userID != excludedUserID;
    }));
}

bool SharedTeam::viewerMayLeave(const UUID& viewerUserID) const {
    // The viewer is left out of the count, so a sole owner gets 0 and may not leave.
    return !viewerIsOwner() || otherOwnerCount(viewerUserID) >= 1;
}

}  // namespace dovede
