#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"

// Every member of a shared workspace has a person id in its projects, but joining a
// project adds no person for it, and a blocker whose owner the project does not hold is
// refused ("Person not found"). A member's person is the server's to write (or her own):
// when a command hands a blocker to a member whose person the project lacks, or raises an
// assumption for members whose persons it lacks, the server records each member's person
// first, in the command's batch: the member's display name as the caller gives it (the
// server's name for her account; never one taken from the project's people, which anyone
// may write), the role "Teammate" and the member's address, under the member's own person
// id, so that the owner is named on every board, in the waiting-on card and in the
// heads-up. A person of no member's named like a member, made before she joined (or before
// she took that name) or uploaded with a history, stays in the project but is handed no
// blocker and no assumption: she would pass for the member on every screen that names them.
// Nor is a blocker written with a member's name as text for whom it waits on, held by no
// one or by someone else: it is handed to her. Members are told by the roster alone, never
// by the form of a person id.
namespace dovede::MemberOwnerPeople {

// The blocker owner the command names, if any.
std::optional<PersonID> namedOwner(const WorkspaceCommand& command);

// The people the command hands something to, who may be members whose persons the project
// lacks: the blocker owner, or each person an assumption is raised for (its leader as the
// app raises it from a task, and those it tags), each once, in the command's order.
std::vector<PersonID> namedPeople(const WorkspaceCommand& command);

// A member's person as the server writes it: her display name as the caller gives it (else
// the name her address gives), the role "Teammate" and her address, under her person id.
Person memberPerson(const SharedWorkspaceMember& member);

// The persons to add before the command, in its order: one for each named person the
// project lacks that a member stands for. None when the command names nobody, when the
// project holds them, or when no member stands for them (a local person the project lacks
// stays the command's own fault, for the server to refuse).
std::vector<Person> missingMemberPeople(const WorkspaceCommand& command,
                                        const std::vector<SharedWorkspaceMember>& members,
                                        const std::unordered_map<PersonID, Person>& people);

// Whether the command hands a blocker or an assumption to a person who would pass for a
// member: one the project holds who is no member's own person (by the roster, whatever
// the form of her id) but whose recorded name no reader tells from a member's
// (`ShownName::looksAlike`), whenever she was made. `members` carry the names the
// server keeps for them.
bool handsToLookAlike(const WorkspaceCommand& command, const std::vector<SharedWorkspaceMember>& members,
                      const std::unordered_map<PersonID, Person>& people);

// Whether the command hands a blocker or an assumption to a person the project holds who
// is no member's own person and whose recorded name is one no road takes now
// (`ShownName::personNameFault`: a word mixing scripts as only a look-alike does, a
// character no name is made of such as a symbol, a modifier letter or an epigraphic
// letter): a name kept from before the rule, that may pass for a member who joins later.
bool handsToRefusedName(const WorkspaceCommand& command, const std::vector<SharedWorkspaceMember>& members,
                        const std::unordered_map<PersonID, Person>& people);

// The name a blocker command writes as text for whom the blocker waits on, when it names
// no holder: a who written as text (`BlockerWho::Text`, of any kind), or the who of a
// reason of a kind that names one ("Review needed from Ann Rivera", `whoFromReason`).
// None when the command names a holder (the reason then names her by her own record) or
// writes no who.
std::optional<std::string> textWho(const WorkspaceCommand& command);

// A member a blocker command names in its text who, and how.
struct MemberNamedAsText {
    SharedWorkspaceMember member;
    // The text is not her name but draws as it (`ShownName::looksAlike`: a Cyrillic letter
    // for a Latin one, a full stop after it, a small l for the capital I).
    bool lookAlike = false;
    friend bool operator==(const MemberNamedAsText&, const MemberNamedAsText&) = default;
};

// The member whom the command writes as text for whom the blocker waits on (`textWho`),
// when the blocker's holder is not she: first by the match a typed name picks a member
// with (`AssignedMemberResolution::membersNamed`: the same name, or the name told apart
// with her address), else the first member, in roster order, whose shown name shares a
// comparison form with the text (`ShownName::looksAlike`). A blocker that waits on a
// member is handed to her: a text naming her, or drawn as her name, tells her nothing, and
// with two members of one name it tells neither which one is meant. None when the text
// names no member.
std::optional<MemberNamedAsText> memberNamedAsText(const WorkspaceCommand& command,
                                                   const std::vector<SharedWorkspaceMember>& members);

}  // namespace dovede::MemberOwnerPeople
