/*
 * Builds the sentences a shared project's name field shows when the typed name cannot be taken,
 * and chooses the one that applies. Every name is set into its sentence through shownName, so
 * typed and member names are trimmed and bounded alike. blockerWho and leader look up no member
 * themselves: the caller matches the name first and passes the outcome in.
 */
#include "core/projections/teams/MemberNameRefusal.hpp"

#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ShownName.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::MemberNameRefusal {

namespace {

// The field is read trimmed: the spaces around a name are not part of it.
std::string shownName(std::string_view typed) { return IsolatedText::bounded(text::trimmedView(typed)); }

}  // namespace

std::string notAMember(std::string_view typed) {
    return shownName(typed) + " is not a member of this project: name a member, or write it in What";
}

std::string sharedByMembers(std::string_view typed) {
    return "Two members are named " + shownName(typed) + ": choose one";
}

std::string looksLikeMember(std::string_view typed, std::string_view memberName) {
    return shownName(typed) + " looks the same as " + shownName(memberName) +
           ", a member of this project: choose the member from the names offered, or write another name";
}

std::string memberNowNamed(std::string_view typed) {
    return "A member is now named " + shownName(typed) + ": choose them to hand them this blocker, or name another";
}

std::string chooseMember(std::string_view memberName) { return "Choose " + shownName(memberName); }

std::string waitsForWhat(std::string_view typed) {
    return shownName(typed) + " gets this blocker once What says what is needed";
}

// The first test that applies decides, so their order matters. A shared name is refused before the
// other flags are read; a name of one member, or the holder's, then passes without the look-alike
// and character tests. With no flag set and no fault, "Hire firm" is refused for a dependency but
// accepted for a meeting.
std::optional<std::string> blockerWho(std::optional<BlockerKind> kind, std::string_view who, WhoStanding standing) {
    if (!kind || text::isBlank(who)) return std::nullopt;
    if (standing.namesSeveralMembers) return sharedByMembers(who);
    if (standing.namesOneMember || standing.isHolder) return std::nullopt;
    if (standing.looksLikeMember) return looksLikeMember(who, *standing.looksLikeMember);
    if (const auto fault = ShownName::writtenNameFault(text::trimmedView(who))) return std::string(*fault);
    if (!takesWhat(*kind)) return std::nullopt;
    return notAMember(who);
}

// A blank leader is not refused, even if the flag is set.
std::optional<std::string> leader(std::string_view bossName, bool namesSeveralMembers) {
    if (text::isBlank(bossName) || !namesSeveralMembers) return std::nullopt;
    return sharedByMembers(bossName);
}

}  // namespace dovede::MemberNameRefusal
