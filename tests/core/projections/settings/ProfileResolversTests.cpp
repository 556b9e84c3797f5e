/*
 * Checks two decisions behind editing one's profile: which person record a change is written to,
 * and which name fills the field beforehand. For the write target, accountGroundedViewer first
 * drops viewers who were not identified through the account, and target then chooses between
 * minting a new person, writing to an existing one and refusing. For the name, fillName goes down
 * a list of sources and takes the first one that has something left after trimming.
 */
#include <gtest/gtest.h>

#include "core/projections/settings/ProfileDisplayNameResolver.hpp"
#include "core/projections/settings/ProfileWriteTargetResolver.hpp"

namespace dovede {
namespace profile_resolvers_tests {

using Resolution = WorkspaceViewer::Resolution;

// The id given here differs from the person's own "p.ann", so the expected write targets show that
// the id is taken from the person.
WorkspaceViewer::Resolved viewer(Resolution resolution, std::optional<Person> person) {
    return WorkspaceViewer::Resolved{PersonID("p.viewer-field"), std::move(person), resolution};
}

Person person(std::optional<std::string> email, std::string name = "Ann") {
    return Person{PersonID("p.ann"), std::move(name), "Designer", std::move(email)};
}

AuthSession session(std::string email, std::optional<std::string> profileName = std::nullopt) {
    AuthSession made;
    made.user.email = std::move(email);
    made.user.profileDisplayName = std::move(profileName);
    return made;
}

TEST(ProfileWriteTargetResolver, TheTargetByViewerAndSessionEmail) {
    using Target = ProfileWriteTarget;
    struct Case {
        const char* name;
        std::optional<WorkspaceViewer::Resolved> viewer;
        std::optional<std::string> sessionEmail;
        Target expected;
    };
    // A viewer found through membership or the account's e-mail counts as grounded; one found by
    // name or from the sample data is treated like no viewer, which leads to minting. A grounded
    // viewer without a person is refused, so no second record is created. The session's e-mail is
    // trimmed, and a blank one becomes none. It fills in just when the person has no e-mail at
    // all, so a stored empty string stays.
    const std::vector<Case> cases = {
        {"no viewer mints with the trimmed e-mail", std::nullopt, " ann@example.com ", Target::mint("ann@example.com")},
        {"a blank session e-mail mints with none", std::nullopt, "  ", Target::mint(std::nullopt)},
        {"a viewer found by the account's name is not grounded", viewer(Resolution::accountNamePerson, person("x")),
         "ann@example.com", Target::mint("ann@example.com")},
        {"the sample fallback is not grounded", viewer(Resolution::sampleFallbackPerson, person("x")), std::nullopt,
         Target::mint(std::nullopt)},
        {"a grounded viewer without a person refuses", viewer(Resolution::accountMember, std::nullopt),
         "ann@example.com", Target::refuse()},
        {"a grounded person without e-mail takes the session's", viewer(Resolution::accountEmailPerson, person(std::nullopt)),
         " ann@example.com", Target::write(PersonID("p.ann"), "Designer", "ann@example.com")},
        {"a stored empty e-mail is kept", viewer(Resolution::accountMember, person("")), "ann@example.com",
         Target::write(PersonID("p.ann"), "Designer", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileWriteTargetResolver::target(ProfileWriteTargetResolver::accountGroundedViewer(c.viewer),
                                                     c.sessionEmail),
                  c.expected);
    }
}

TEST(ProfileDisplayNameResolver, TheFieldTakesTheFirstSourceThatApplies) {
    SharedWorkspaceMember casedMember;
    casedMember.email = "ANN@example.com";
    casedMember.displayName = "Ann from the roster";
    SharedWorkspaceMember spacedMember = casedMember;
    // The leading space is on the stored side. Trimming applies to the session's address, so this
    // member doesn't match and the name has to come from the next source.
    spacedMember.email = " ann@example.com";
    // Has no display name and an empty e-mail, so even when handed over directly as the account
    // member it yields no name.
    SharedWorkspaceMember blankMember = casedMember;
    blankMember.email = "";
    blankMember.displayName = std::nullopt;
    const auto grounded = viewer(Resolution::accountMember, person("ann@example.com", "Person Ann"));

    struct Case {
        const char* name;
        std::optional<AuthSession> session;
        std::optional<SharedWorkspaceMember> accountMember;
        std::vector<SharedWorkspaceMember> members;
        std::optional<WorkspaceViewer::Resolved> viewer;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"the server name first", session("ann@example.com", " Server Ann "), std::nullopt, {casedMember}, grounded,
         "Server Ann"},
        {"a blank server name falls through to the member found regardless of case",
         session(" ann@example.com", "   "), std::nullopt, {casedMember}, grounded, "Ann from the roster"},
        {"a member whose stored e-mail has spaces is not found", session("ann@example.com"), std::nullopt,
         {spacedMember}, grounded, "Person Ann"},
        {"the account member is taken even signed out", std::nullopt, casedMember, {}, std::nullopt,
         "Ann from the roster"},
        {"a member name trimming to nothing falls through to the person", session("ann@example.com"), blankMember, {},
         grounded, "Person Ann"},
        {"then the session's display name", session("ann@example.com"), std::nullopt, {}, std::nullopt, "ann"},
        {"signed out with nothing else: empty", std::nullopt, std::nullopt, {casedMember}, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The viewer comes second in this call, whereas the case table keeps it after the members.
        EXPECT_EQ(ProfileDisplayNameResolver::fillName(c.session, c.viewer, c.accountMember, c.members), c.expected);
    }
}

}  // namespace profile_resolvers_tests
}  // namespace dovede
