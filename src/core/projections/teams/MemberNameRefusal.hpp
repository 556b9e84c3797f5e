#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/blockers/BlockerKind.hpp"

// The sentences a typed name gets in a shared project when it cannot stand for the one
// member it would hand work to: a blocker's Who that names no member, and a name two
// members share (a blocker's Who or an assumption's leader). The typed name is set into
// the sentence as every outside name is (`IsolatedText::bounded`), and the field keeps it
// as typed: nothing is stored under it until it names one member.
namespace dovede::MemberNameRefusal {

// "Hire firm is not a member of this project: name a member, or write it in What"
std::string notAMember(std::string_view typed);
// "Two members are named Ann Rivera: choose one"
std::string sharedByMembers(std::string_view typed);
// "Аnn Rivera looks the same as Ann Rivera, a member of this project: choose the member
// from the names offered, or write another name"
std::string looksLikeMember(std::string_view typed, std::string_view memberName);
// A Who kept refused that a member has taken as her name since (she renamed herself, or
// joined): the blocker is not handed to her until the typist chooses her.
// "A member is now named Hire firm: choose them to hand them this blocker, or name another"
std::string memberNowNamed(std::string_view typed);
// The button that hands the blocker to her: "Choose Hire firm"
std::string chooseMember(std::string_view memberName);
// A Who chosen for a dependency or decision whose What is still blank: it is handed the
// blocker once What says what is needed, and waits in its field meanwhile.
// "Hire firm gets this blocker once What says what is needed"
std::string waitsForWhat(std::string_view typed);

// How a typed Who stands against the shared project's members.
struct WhoStanding {
    // It names one member (her name, or her name offered with her address).
    bool namesOneMember = false;
    // Several members have it, and it picks none of them.
    bool namesSeveralMembers = false;
    // It is the text the blocker's holder is shown by now: she keeps the blocker.
    bool isHolder = false;
    // The shown name of a member it is not but draws as (`ShownName::looksAlike`), when it
    // names no member.
    std::optional<std::string> looksLikeMember;
};

// Why a shared project's blocker cannot take the typed Who; none when it can. A name two
// members share is refused for every kind, since each kind would name someone nobody is
// told of, and so is a name that draws as a member's without being hers (the server keeps
// neither as text), and one holding a character no name is written with
// (`ShownName::writtenNameFault`: a symbol, a modifier letter). A name that is no member's
// is refused for a dependency and a decision, whose Who is only the holder: a meeting and
// a review keep an outside name in their reason.
std::optional<std::string> blockerWho(std::optional<BlockerKind> kind, std::string_view who, WhoStanding standing);

// Why a shared project's assumption row cannot be led by the typed leader; none when it
// can (a name no member has becomes a person of the project as today).
std::optional<std::string> leader(std::string_view bossName, bool namesSeveralMembers);

}  // namespace dovede::MemberNameRefusal
