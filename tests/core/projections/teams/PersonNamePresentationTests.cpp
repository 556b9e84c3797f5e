#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/projections/teams/PersonNamePresentation.hpp"

namespace dovede {
namespace person_name_presentation_tests {

SharedWorkspaceMember member(std::string email, std::optional<std::string> displayName, std::string personID) {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = std::move(displayName);
    made.personID = PersonID(std::move(personID));
    return made;
}

std::unordered_map<PersonID, Person> peopleOf(const std::vector<Person>& people) {
    std::unordered_map<PersonID, Person> out;
    for (const auto& person : people) out.emplace(person.id, person);
    return out;
}

// Two members may share a name, and a person with no account may carry a member's: each
// is then named with what tells her apart, while every other name is shown as it is.
TEST(PersonNamePresentation, NamesNoReaderTellsApartAreNamedWithWhatTellsThemApart) {
    const std::vector<SharedWorkspaceMember> members = {
        member("ann@example.com", "Ann Rivera", "person.ann"),
        member("bob@example.com", "ann rivera", "person.bob"),
        member("cy@example.com", "Cy", "person.cy"),
    };
    const auto people = peopleOf({
        Person{PersonID("person.ann"), "Ann Rivera", "Teammate", std::string("ann@example.com")},
        Person{PersonID("person.local-ann"), "Ann Rivera.", "Teammate", std::nullopt},
        Person{PersonID("person.printer"), "Printer", "Teammate", std::nullopt},
        Person{PersonID("person.cy-local"), "Cyrus", "Teammate", std::nullopt},
    });
    const PersonNamePresentation::Names names(people, members);
    struct Case {
        const char* id;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"person.ann", "Ann Rivera (ann@example.com)"},
        {"person.bob", "ann rivera (bob@example.com)"},
        {"person.local-ann", "Ann Rivera. (not a member)"},
        {"person.cy", "Cy"},
        {"person.printer", "Printer"},
        {"person.cy-local", "Cyrus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(names.text(PersonID(c.id), "?"), c.shown);
    }
    EXPECT_TRUE(names.toldApart(PersonID("person.bob")));
    EXPECT_FALSE(names.toldApart(PersonID("person.cy")));
    EXPECT_EQ(names.text(PersonID("person.nobody"), "Teammate"), "Teammate");

    // A local project has no members: its people are shown as they are.
    const PersonNamePresentation::Names local(people, {});
    EXPECT_EQ(local.text(PersonID("person.local-ann"), "?"), "Ann Rivera.");
    EXPECT_EQ(local.text(PersonID("person.ann"), "?"), "Ann Rivera");
}

// A person kept from before names held only what names are made of, under a member's name
// with what draws almost nothing after it (the object replacement character, a modifier
// letter), is told apart as every look-alike is.
TEST(PersonNamePresentation, ANameKeptWithWhatDrawsAlmostNothingIsToldApart) {
    const std::vector<SharedWorkspaceMember> members = {member("ann@example.com", "Ann Rivera", "person.ann"),
                                                        member("ian@example.com", "Ian", "person.ian")};
    const auto people = peopleOf({
        Person{PersonID("person.object"), "Ann Rivera\uFFFC", "Teammate", std::nullopt},
        Person{PersonID("person.modifier"), "Ian\u02CF", "Teammate", std::nullopt},
    });
    const PersonNamePresentation::Names names(people, members);
    EXPECT_EQ(names.text(PersonID("person.object"), "?"), "Ann Rivera\uFFFC (not a member)");
    EXPECT_EQ(names.text(PersonID("person.modifier"), "?"), "Ian\u02CF (not a member)");
}

// A field showing a person with no account told apart reads her back by her name alone;
// no other text, and no member's, names anyone this way.
TEST(PersonNamePresentation, TheShownTextOfAPersonWithNoAccountGivesBackHerName) {
    const std::vector<SharedWorkspaceMember> members = {member("ann@example.com", "Ann Rivera", "person.ann")};
    const auto people = peopleOf({
        Person{PersonID("person.ann"), "Ann Rivera", "Teammate", std::string("ann@example.com")},
        Person{PersonID("person.local"), " Ann  Rivera ", "Teammate", std::nullopt},
        Person{PersonID("person.cy"), "Cy", "Teammate", std::nullopt},
    });
    const PersonNamePresentation::Names names(people, members);
    struct Case {
        const char* id;
        std::string shown;
        std::optional<std::string> named;
    };
    const std::vector<Case> cases = {
        {"person.local", "Ann  Rivera (not a member)", "Ann  Rivera"},
        {"person.local", "  Ann  Rivera (not a member) ", "Ann  Rivera"},
        {"person.local", "Ann  Rivera", std::nullopt},
        {"person.local", "Ann Rivera (not a member)", std::nullopt},
        {"person.local", "ann  rivera (not a member)", std::nullopt},
        {"person.ann", "Ann Rivera (ann@example.com)", std::nullopt},
        {"person.ann", "Ann Rivera (not a member)", std::nullopt},
        {"person.cy", "Cy (not a member)", std::nullopt},
        {"person.nobody", "Ann  Rivera (not a member)", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.shown);
        EXPECT_EQ(names.notAMemberNamed(PersonID(c.id), c.shown), c.named);
    }
    EXPECT_EQ(PersonNamePresentation::Names(people, {}).notAMemberNamed(PersonID("person.local"),
                                                                          "Ann  Rivera (not a member)"),
              std::nullopt);
}

}  // namespace person_name_presentation_tests
}  // namespace dovede
