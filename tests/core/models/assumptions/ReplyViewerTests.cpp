/*
 * Checks how an account, a resolved workspace person and an optional roster name combine into a
 * ReplyViewer, and how that viewer then feeds the heads-up inbox. The table test covers the three
 * answers a viewer gives: what an agent is told, which name is shown, and whether replies may be
 * attributed to the person. The second test passes finished viewers through
 * ProjectionFactory::headsUp, so it relies on the identity that ReplyViewer::make built. Both
 * tests share one account and one person id, which leaves the resolution and the names as the
 * things that vary.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/headsup/HeadsUpInboxProjection.hpp"
#include "core/models/assumptions/ReplyViewer.hpp"
#include "core/projections/board/ProjectionFactory.hpp"

namespace dovede {
namespace reply_viewer_tests {

using Resolution = WorkspaceViewer::Resolution;

const UUID account = *UUID::parse("6f1c2a8e-1b2d-4c3e-8f90-123456789abc");
const PersonID ada("person.ada");

// Passing no name leaves the person empty while the id stays ada, which models someone who was
// resolved but is not held in the project snapshot.
WorkspaceViewer::Resolved resolvedTo(std::optional<std::string> name, Resolution resolution) {
    std::optional<Person> person;
    if (name) person = Person{ada, *name, "", std::nullopt};
    return WorkspaceViewer::Resolved{ada, std::move(person), resolution};
}

TEST(ReplyViewer, AgentIdentityAndAttribution) {
    struct Case {
        const char* name;
        std::optional<UUID> account;
        std::optional<WorkspaceViewer::Resolved> resolved;
        std::optional<std::string> rosterName;
        AgentViewer agent;
        std::optional<std::string> displayName;
        std::optional<PersonID> attributable;
    };
    // Attribution needs three things at once: a signed-in account, a match by e-mail or
    // membership, and a person in the snapshot. A match by name or by fallback gives false in the
    // agent's last field and no attributable id. The roster-only rows keep true there but still
    // attribute nothing. For the shown name, a snapshot person wins even when blank: "  " with
    // "Roster name" on offer gives "person.ada", since the roster is consulted only when the
    // snapshot lacks the person.
    const std::vector<Case> cases{
        {"signed out, viewer in the snapshot", std::nullopt, resolvedTo("Ada", Resolution::accountEmailPerson),
         std::nullopt, AgentViewer{AgentViewer::SignedOut{}}, "Ada", std::nullopt},
        {"signed in, nobody resolved", account, std::nullopt, std::nullopt,
         AgentViewer{AgentViewer::Account{account, std::nullopt, false}}, std::nullopt, std::nullopt},
        {"matched by e-mail", account, resolvedTo(" Ada \n", Resolution::accountEmailPerson), "Roster name",
         AgentViewer{AgentViewer::Account{account, ada, true}}, "Ada", ada},
        {"matched only by name", account, resolvedTo("Ada", Resolution::accountNamePerson), std::nullopt,
         AgentViewer{AgentViewer::Account{account, ada, false}}, "Ada", std::nullopt},
        {"first person by fallback", account, resolvedTo("Ada", Resolution::firstWorkspacePerson), std::nullopt,
         AgentViewer{AgentViewer::Account{account, ada, false}}, "Ada", std::nullopt},
        {"blank name in the snapshot", account, resolvedTo("  ", Resolution::accountMember), "Roster name",
         AgentViewer{AgentViewer::Account{account, ada, true}}, "person.ada", ada},
        {"roster person the project does not hold", account, resolvedTo(std::nullopt, Resolution::accountMember),
         "  Ada Roster ", AgentViewer{AgentViewer::Account{account, ada, true}}, "Ada Roster", std::nullopt},
        {"the same with a blank roster name", account, resolvedTo(std::nullopt, Resolution::accountMember), " ",
         AgentViewer{AgentViewer::Account{account, ada, true}}, "person.ada", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto viewer = ReplyViewer::make(c.account, c.resolved, c.rosterName);
        EXPECT_EQ(viewer.agent, c.agent);
        // Stops the test on a mismatch, because the block below dereferences the expected name.
        // Rows that expect a name also carry a resolved viewer, so reading c.resolved there is
        // valid too.
        ASSERT_EQ(viewer.identity.has_value(), c.displayName.has_value());
        if (viewer.identity) {
            EXPECT_EQ(viewer.identity->reference.id, ada);
            EXPECT_EQ(viewer.identity->reference.displayName, *c.displayName);
            EXPECT_EQ(viewer.identity->projection, ViewerProjection::of(*c.resolved));
        }
        EXPECT_EQ(viewer.attributablePersonID(), c.attributable);
    }
}

TEST(ReplyViewer, InboxFromRows) {
    const auto item = HeadsUpItem(HeadsUpItem::Ref::blocker(WorkItemID("w.1")), HeadsUpItemKind::blocker,
                                  HeadsUpSentence({HeadsUpSentence::Run::run("Review requested by a teammate")}),
                                  "What needs reviewing", std::nullopt, {"1 task waiting"}, std::nullopt, 0);
    // The person is known from the roster alone, so the inbox has to take its viewer name from the
    // identity and not from a snapshot person.
    const auto roster = ReplyViewer::make(account, resolvedTo(std::nullopt, Resolution::accountMember), "Ada Roster");
    const auto inbox = ProjectionFactory::headsUp(HeadsUpRows{roster, {item}});
    const auto* waiting = std::get_if<HeadsUpInboxProjection::WaitingOn>(&inbox.value);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->viewer, (PersonReferenceProjection{ada, "Ada Roster"}));
    EXPECT_EQ(waiting->resolvedBy, Resolution::accountMember);
    EXPECT_EQ(waiting->items, std::vector<HeadsUpItem>{item});
    // The one item is a blocker, yet the assumption option is expected as well, and ahead of it.
    EXPECT_EQ(waiting->kindOptions, (std::vector<HeadsUpKindOptionProjection>{
                                        HeadsUpKindOptionProjection::of(HeadsUpItemKind::assumption),
                                        HeadsUpKindOptionProjection::of(HeadsUpItemKind::blocker)}));

    // With nobody resolved there is no identity, so the result is the unresolved state and not a
    // waiting list with zero items.
    const auto nobody = ReplyViewer::make(account, std::nullopt, std::nullopt);
    EXPECT_EQ(ProjectionFactory::headsUp(HeadsUpRows{nobody, {}}), HeadsUpInboxProjection::viewerUnresolved());
}

}  // namespace reply_viewer_tests
}  // namespace dovede
