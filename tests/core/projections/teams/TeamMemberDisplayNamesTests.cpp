/*
 * Checks the names shown for a workspace's members and how a typed name is traced back to one of
 * them. TeamMemberDisplayNames gives a member her shown name, from her display name, her address
 * or a fixed fallback, and adds the address when another member in the list has the same name.
 * AssignedMemberResolution works the other way: it takes typed text and the member list, and
 * returns a person's id only when exactly one member fits. The two must agree on what counts as
 * the same name, because the form offered with an address is also the form that picks one of two
 * namesakes.
 */
#include <gtest/gtest.h>

#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"

namespace dovede {
namespace team_member_display_names_tests {

// The default person id suits tests that look only at names. Tests that resolve a person pass
// distinct ids, as members sharing one could not be told apart in the result.
SharedWorkspaceMember member(std::string email, std::optional<std::string> displayName, std::string personID = "p.member") {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = std::move(displayName);
    made.personID = PersonID(std::move(personID));
    return made;
}

// Her name comes from her account: its display name when usable, else the part of her
// address before the "@" cleaned as the server cleans the name it starts her person with,
// else "Teammate".
TEST(TeamMemberDisplayNames, HerAccountsNameElseHerAddressesLocalPartElseTeammate) {
    struct Case {
        const char* name;
        SharedWorkspaceMember member;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"names are shown trimmed", member("ann@example.com", "  Ann Lee \n"), "Ann Lee"},
        {"a display name equal to the local part is hers", member("ann@example.com", "ANN"), "ANN"},
        {"a display name holding an @ is never shown", member("ann@example.com", "ann@work"), "ann"},
        {"a blank display name", member("ann@example.com", "  "), "ann"},
        {"no display name", member("ann.lee@example.com", std::nullopt), "ann.lee"},
        // A name holds what names are made of: a sub-address's plus sign is a space.
        {"a sub-address", member("ann.lee+x@example.com", std::nullopt), "ann.lee x"},
        {"a display name stored with a symbol is no name", member("ann@example.com", "Ann Rivera\uFFFC"), "ann"},
        {"an address holding a modifier letter gives no name", member("tom\u1DA5@example.com", std::nullopt),
         "Teammate"},
        {"the local part is cleaned of controls and direction marks",
         member("\u202Eann\x1B@example.com", std::nullopt), "ann"},
        {"the local part is trimmed", member(" ann @example.com", std::nullopt), "ann"},
        {"nothing before the @", member("@example.com", std::nullopt), "Teammate"},
        {"only @s", member("@@", std::nullopt), "Teammate"},
        {"an invisible local part", member("\u200B@example.com", std::nullopt), "Teammate"},
        {"an empty address", member("", std::nullopt), "Teammate"},
        {"a display name mixing scripts in a word is no name", member("ann@example.com", "\u0410nn"), "ann"},
        {"an address mixing scripts in a word gives no name", member("\u0430nn@example.com", std::nullopt),
         "Teammate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TeamMemberDisplayNames::displayName(c.member), c.shown);
        // The list form must give the same name as the single form, with no address added.
        EXPECT_EQ(TeamMemberDisplayNames::displayNames({c.member}), std::vector<std::string>{c.shown});
    }
    // The bound applies to names taken from an address too: 500 letters before the "@" come back
    // as 200.
    EXPECT_EQ(TeamMemberDisplayNames::fallbackName(std::string(500, 'a') + "@example.com"), std::string(200, 'a'))
        << "bounded as any name";
}

TEST(TeamMemberDisplayNames, TheListKeepsResolvedNamesOnceWithoutTheFallback) {
    const std::vector<SharedWorkspaceMember> members = {
        member("a@example.com", "Amélie Durand", "p.a"),
        member("b@example.com", "amelie DURAND", "p.b"),
        member("c@example.com", std::nullopt, "p.c"),
        member("d@example.com", "Dana", "p.d"),
    };
    // This list merges names that differ only in case or accents and keeps the first spelling, so
    // "amelie DURAND" disappears behind "Amélie Durand". The third member has no name of her own
    // and is left out.
    EXPECT_EQ(TeamMemberDisplayNames::names(members), (std::vector<std::string>{"Amélie Durand", "Dana"}));
    // Here there is one entry per member in member order, so duplicates stay and the local part
    // "c" stands in for the missing name.
    EXPECT_EQ(TeamMemberDisplayNames::displayNames(members),
              (std::vector<std::string>{"Amélie Durand", "amelie DURAND", "c", "Dana"}));
}

TEST(AssignedMemberResolution, TypedNamesFindMembersByCaseButNotByAccent) {
    // In member order (by e-mail): two members show the same name, so it picks neither.
    const std::vector<SharedWorkspaceMember> members = {
        member("ana@example.com", "Zoë Park", "p.ana"),
        member("bo@example.com", std::nullopt, "p.bo"),
        member("zed@example.com", "Zoë Park", "p.zed"),
    };
    struct Case {
        const char* typed;
        std::optional<PersonID> found;
    };
    // "zoë park" fits both Ana and Zed and so finds nobody, while the form with Zed's address
    // finds her. Bo has no display name and is found by her local part in either case.
    const std::vector<Case> cases = {
        {"zoë park", std::nullopt},
        {"Zoë Park (zed@example.com)", PersonID("p.zed")},
        {"Zoe Park", std::nullopt},
        {"bo", PersonID("p.bo")},
        {"BO", PersonID("p.bo")},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(AssignedMemberResolution::resolveAssignedMemberPersonID(c.typed, members), c.found);
    }
    EXPECT_EQ(AssignedMemberResolution::teamMemberNames(members),
              (std::vector<std::string>{"Zoë Park (ana@example.com)", "Zoë Park (zed@example.com)"}))
        << "a member without a name is not suggested, yet found by its local part; two of one name are offered "
           "each with her address";
    // The fallback name is given here although the suggestions above omit it. An id that no member
    // has yields no value, not "Teammate".
    EXPECT_EQ(AssignedMemberResolution::memberDisplayName(PersonID("p.bo"), members), "bo");
    EXPECT_EQ(AssignedMemberResolution::memberDisplayName(PersonID("p.nobody"), members), std::nullopt);
    EXPECT_EQ(AssignedMemberResolution::resolveAssignedMemberPersonID("bo", {}), std::nullopt)
        << "a local project has no members";
}

// Two members may share a name: each is then named with her address beside it, and a
// member whose name no other shares is named as she is.
TEST(TeamMemberDisplayNames, TwoMembersOfOneNameAreToldApartByTheirAddresses) {
    const std::vector<SharedWorkspaceMember> members = {
        member("ann@example.com", "Ann Rivera", "p.ann"),
        member("bob@example.com", "ann  rivera", "p.bob"),
        member("cy@example.com", "Cy", "p.cy"),
    };
    // The first two count as one name despite the case and the doubled space, yet each keeps her
    // own spelling in front of the address.
    EXPECT_EQ(TeamMemberDisplayNames::toldApartName(members[0], members), "Ann Rivera (ann@example.com)");
    EXPECT_EQ(TeamMemberDisplayNames::toldApartName(members[1], members), "ann  rivera (bob@example.com)");
    EXPECT_EQ(TeamMemberDisplayNames::toldApartName(members[2], members), "Cy");
    // The address depends on the list passed, not on the member: alone in the list, the same Ann
    // needs none.
    EXPECT_EQ(TeamMemberDisplayNames::toldApartName(members[0], {members[0]}), "Ann Rivera");
}

// A typed name picks a member only by the same name: letter case, compatibility forms,
// what draws nothing and the gaps between words aside. A look-alike the server would
// refuse as hers is not her name, and a name two members have picks neither until one of
// them is chosen as offered, with her address.
TEST(AssignedMemberResolution, TypedNamesPickAMemberOnlyByTheSameName) {
    // Two members are both "Ann Rivera", Dee has no name and can be found only by her local part,
    // and "Kirn" is there because its "rn" looks like the "m" of "Kim".
    const std::vector<SharedWorkspaceMember> members = {
        member("ann@example.com", "Ann Rivera", "p.ann"),
        member("bob.stone@example.com", "Ann Rivera", "p.bob"),
        member("dee.rivera@example.com", std::nullopt, "p.dee"),
        member("joann@example.com", "Joann", "p.joann"),
        member("kirn@example.com", "Kirn", "p.kirn"),
        member("zoe@example.com", "Zoë Park", "p.zoe"),
    };
    // An empty pick has two causes, and several tells them apart: true when more than one member
    // has the typed name, false when nobody has it or the text is blank.
    struct Case {
        const char* name;
        std::string typed;
        std::optional<PersonID> picked;
        bool several;
    };
    const std::vector<Case> cases = {
        {"exact", "Joann", PersonID("p.joann"), false},
        {"letter case", "JOANN", PersonID("p.joann"), false},
        {"fullwidth letters", "\uFF2A\uFF4F\uFF41\uFF4E\uFF4E", PersonID("p.joann"), false},
        {"gaps between words", "  Zo\u00EB \u00A0 park\t", PersonID("p.zoe"), false},
        {"a decomposed accent", "Zoe\u0308 Park", PersonID("p.zoe"), false},
        {"what draws nothing", "Jo\u200Dann", PersonID("p.joann"), false},
        {"a name without its accent is another", "Zoe Park", std::nullopt, false},
        {"a look-alike is another name", "Kim", std::nullopt, false},
        {"a gap makes another name", "Jo Ann", std::nullopt, false},
        {"punctuation makes another name", "Joann.", std::nullopt, false},
        {"her address's local part", "dee.rivera", PersonID("p.dee"), false},
        {"two members of one name", "ann rivera", std::nullopt, true},
        {"one of them as offered", "Ann Rivera (bob.stone@example.com)", PersonID("p.bob"), false},
        {"the other as offered, in any case", "ann rivera (ANN@example.com)", PersonID("p.ann"), false},
        {"blank", " \t", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AssignedMemberResolution::resolveAssignedMemberPersonID(c.typed, members), c.picked);
        // Once the address is typed with the name, the choice is settled, so this is false even
        // though two members share that name.
        EXPECT_EQ(AssignedMemberResolution::namesSeveralMembers(c.typed, members), c.several);
    }
}

}  // namespace team_member_display_names_tests
}  // namespace dovede
