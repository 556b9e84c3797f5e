#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"

// The one rule by which a screen names the people of a shared project. A member's name is
// hers to choose, and two members may share one; a person with no account may carry a
// name like a member's from before the member joined. Where two of them share a
// comparison form (`ShownName::comparisonForms`: no reader tells them apart), each is named
// with what tells them apart: a member with her address beside her name, a person with no
// account with "not a member". Every other name is shown as it is.
namespace dovede::PersonNamePresentation {

inline constexpr std::string_view notAMember = "not a member";

// What a screen shows of one person: her name, and what tells her apart when another has
// a name no reader tells from hers.
struct ShownPerson {
    std::string name;
    std::optional<std::string> aside;

    // "Ann Rivera", or "Ann Rivera (ann@example.com)" and "Ann Rivera (not a member)".
    std::string text() const;

    friend bool operator==(const ShownPerson&, const ShownPerson&) = default;
};

// The people of the project and its members' persons, each as screens name her: a member
// (and her person) by her account (`TeamMemberDisplayNames`), every other person by her
// record's name. Without members (a local project) no one is told apart.
class Names {
public:
    Names() = default;
    Names(const std::unordered_map<PersonID, Person>& people, const std::vector<SharedWorkspaceMember>& members);

    // The person as shown; none for an id neither a person nor a member's.
    std::optional<ShownPerson> shown(const PersonID& id) const;
    // Her text (`ShownPerson::text`), else `fallback`.
    std::string text(const PersonID& id, const std::string& fallback) const;
    // Whether the person is named with an aside.
    bool toldApart(const PersonID& id) const;
    // The text of each person named with an aside, by person: a screen that holds only
    // these names everyone else by her record as before.
    std::unordered_map<PersonID, std::string> toldApartTexts() const;
    // The name under which a field's text `shown` picks the person `id`, when it is her
    // text as a person with no account told apart ("Ann Rivera (not a member)"): the name
    // without the aside, which was never part of it. None for any other text, and for a
    // member (her address beside her name is read as the member pickers read it).
    std::optional<std::string> notAMemberNamed(const PersonID& id, std::string_view shown) const;

    friend bool operator==(const Names&, const Names&) = default;

private:
    std::unordered_map<PersonID, ShownPerson> byPerson_;
};

// A blocker's reason as a screen shows it when its holder is told apart (`apart`, her
// `ShownPerson::text`): a reason of `kind` that names her as it was recorded (the kind's
// words and her record's name, `recordName`) names her apart, isolated and bounded as a
// name is drawn. None for any other reason: words a person wrote are shown as written.
std::optional<std::string> reasonNamingApart(BlockerKind kind, std::string_view reason, std::string_view recordName,
                                             std::string_view apart);

// A blocker's reason naming its holder apart (`reasonNamingApart`) when `toldApartNames`
// holds her and the reason names her by her record's name (of `people`); none otherwise, so a
// caller that shows only a reason's start never copies the whole of it.
std::optional<std::string> blockerReasonNamedApart(const Blocker& blocker, const std::unordered_map<PersonID, Person>& people,
                                                   const std::unordered_map<PersonID, std::string>& toldApartNames);

}  // namespace dovede::PersonNamePresentation
