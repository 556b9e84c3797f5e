/*
 * Chooses a display name by trying its sources in a fixed order and stopping at the first that
 * applies. fillName drives the chain; the two functions above it answer with an empty optional
 * when they have no name, so a blank account name falls through to the next source instead of
 * filling the field with nothing.
 */
#include "core/projections/settings/ProfileDisplayNameResolver.hpp"

#include <algorithm>

#include "core/projections/teams/TeamMemberDisplayNames.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::ProfileDisplayNameResolver {

std::optional<std::string> serverProfileName(const std::optional<AuthSession>& session) {
    // The session test comes first because the second test dereferences it; the next line relies
    // on both.
    if (!session || !session->user.profileDisplayName) return std::nullopt;
    std::string name = text::trimmed(*session->user.profileDisplayName);
    if (name.empty()) return std::nullopt;
    return name;
}

std::optional<std::string> sharedWorkspaceProfileName(const std::optional<AuthSession>& session,
                                                      const std::optional<SharedWorkspaceMember>& accountMember,
                                                      const std::vector<SharedWorkspaceMember>& activeSharedMembers) {
    // A given member settles the choice: the e-mail search is skipped even if that member then
    // yields no name.
    std::optional<SharedWorkspaceMember> member = accountMember;
    if (!member && session) {
        const std::string email = text::trimmed(session->user.email);
        // Without this test a blank session address would match the first member whose stored
        // e-mail is blank too.
        if (!email.empty()) {
            const std::string wanted = text::caseFolded(email);
            const auto match = std::find_if(activeSharedMembers.begin(), activeSharedMembers.end(),
                                            [&](const SharedWorkspaceMember& candidate) {
                                                return text::caseFolded(candidate.email) == wanted;
                                            });
            if (match != activeSharedMembers.end()) member = *match;
        }
    }
    if (!member) return std::nullopt;
    return TeamMemberDisplayNames::accountName(*member);
}

std::string fillName(const std::optional<AuthSession>& session,
                     const std::optional<WorkspaceViewer::Resolved>& accountGroundedViewer,
                     const std::optional<SharedWorkspaceMember>& accountMember,
                     const std::vector<SharedWorkspaceMember>& activeSharedMembers) {
    if (auto name = serverProfileName(session)) return std::move(*name);
    if (auto name = sharedWorkspaceProfileName(session, accountMember, activeSharedMembers)) {
        return std::move(*name);
    }
    // The presence of a person decides here, not the text, so an empty stored name still ends the
    // chain before the session's display name.
    if (accountGroundedViewer && accountGroundedViewer->person) return accountGroundedViewer->person->name;
    if (session) return session->user.displayName();
    return {};
}

}  // namespace dovede::ProfileDisplayNameResolver
