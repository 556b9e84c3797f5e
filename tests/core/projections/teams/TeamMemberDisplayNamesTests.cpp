#include <gtest/gtest.h>

#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"

namespace dovede {
namespace team_member_display_names_tests {

using People = TeamMemberDisplayNames::People;

SharedWorkspaceMember member(std::string email, std::optional<std::string> displayName, std::string personID = "p.member") {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = std::move(displayName);
    made.personID = PersonID(std::move(personID));
    return made;
}

People people(std::vector<Person> list) {
    People made;
    for (auto& person : list) made.emplace(person.id, std::move(person));
    return made;
}

Person person(std::string id, std::string name, std::optional<std::string> email = std::nullopt) {
    return Person{PersonID(std::move(id)), std::move(name), "Teammate", std::move(email)};
}

TEST(TeamMemberDisplayNames, TheBestScoredNameWinsAndTheLocalPartIsTheLastResort) {
    struct Case {
        const char* name;
        SharedWorkspaceMember member;
        People people;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"a display name holding an @ is never shown",
         member("ann@example.com", "ann@example.com"), people({person("p.other", "Ann Lee", "ann@example.com")}),
         "Ann Lee"},
        {"an @ in the display name falls back to the local part without people",
         member("ann@example.com", "ann@work"), {}, "ann"},
        {"a display name equal to the local part still beats a person's two words (20 against 12)",
         member("ann@example.com", "ANN"), people({person("p.other", "Ann Lee", "ann@example.com")}), "ANN"},
        {"of two people matched by e-mail the two-word name wins (12 against 10)",
         member("ann@example.com", std::nullopt),
         people({person("p.a", "Annie", "ann@example.com"), person("p.b", "Ann Lee", "ANN@example.com ")}),
         "Ann Lee"},
        {"the linked person beats an e-mail-matched person of the same kind (11 against 10)",
         member("ann@example.com", std::nullopt, "p.z"),
         people({person("p.a", "Annie", "ann@example.com"), person("p.z", "Nan")}), "Nan"},
        {"a linked person whose e-mail also matches is scored once, as the member's own",
         member("ann@example.com", std::nullopt, "p.z"),
         people({person("p.a", "Annie", "ann@example.com"), person("p.z", "Nan", "ann@example.com")}), "Nan"},
        {"accents and case are folded when matching e-mails",
         member("Zoë@example.com", std::nullopt), people({person("p.a", "Zoë Park", "zoe@EXAMPLE.com")}),
         "Zoë Park"},
        {"a person named like the local part scores no difference points but still beats the fallback",
         member("ann@example.com", "  "), people({person("p.a", "ANN ", "ann@example.com")}), "ANN"},
        {"names are shown trimmed", member("ann@example.com", "  Ann Lee \n"), {}, "Ann Lee"},
        {"no usable name: the local part", member("ann@example.com", std::nullopt), people({person("p.member", " ")}),
         "ann"},
        {"nothing before the @: the text after it", member("@example.com", std::nullopt), {}, "example.com"},
        {"only @s: the address itself", member("@@", std::nullopt), {}, "@@"},
        {"an empty address: the empty text", member("", std::nullopt), {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TeamMemberDisplayNames::displayName(c.member, c.people), c.shown);
        EXPECT_EQ(TeamMemberDisplayNames::displayNames({c.member}, c.people), std::vector<std::string>{c.shown})
            << "the indexed form answers alike";
    }
}

TEST(TeamMemberDisplayNames, TheListKeepsResolvedNamesOnceWithoutTheFallback) {
    const std::vector<SharedWorkspaceMember> members = {
        member("a@example.com", "Amélie Durand", "p.a"),
        member("b@example.com", "amelie DURAND", "p.b"),
        member("c@example.com", std::nullopt, "p.c"),
        member("d@example.com", "Dana", "p.d"),
    };
    EXPECT_EQ(TeamMemberDisplayNames::names(members, {}), (std::vector<std::string>{"Amélie Durand", "Dana"}));
    EXPECT_EQ(TeamMemberDisplayNames::displayNames(members, {}),
              (std::vector<std::string>{"Amélie Durand", "amelie DURAND", "c", "Dana"}));
}

TEST(AssignedMemberResolution, TypedNamesFindMembersByCaseButNotByAccent) {
    // In member order (by e-mail): two members show the same name; the first wins.
    const std::vector<SharedWorkspaceMember> members = {
        member("ana@example.com", "Zoë Park", "p.ana"),
        member("bo@example.com", std::nullopt, "p.bo"),
        member("zed@example.com", "Zoë Park", "p.zed"),
    };
    const People none;
    struct Case {
        const char* typed;
        std::optional<PersonID> found;
    };
    const std::vector<Case> cases = {
        {"zoë park", PersonID("p.ana")},
        {"  ZOË PARK ", PersonID("p.ana")},
        {"Zoe Park", std::nullopt},
        {"bo", PersonID("p.bo")},
        {"BO", PersonID("p.bo")},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AssignedMemberResolution::resolveAssignedMemberPersonID(c.typed, members, none), c.found);
    }
    EXPECT_EQ(AssignedMemberResolution::teamMemberNames(members, none), std::vector<std::string>{"Zoë Park"})
        << "a member without a name is not suggested, yet found by its local part";
    EXPECT_EQ(AssignedMemberResolution::memberDisplayName(PersonID("p.bo"), members, none), "bo");
    EXPECT_EQ(AssignedMemberResolution::memberDisplayName(PersonID("p.nobody"), members, none), std::nullopt);
    EXPECT_EQ(AssignedMemberResolution::resolveAssignedMemberPersonID("bo", {}, none), std::nullopt)
        << "a local project has no members";
}

}  // namespace team_member_display_names_tests
}  // namespace dovede
