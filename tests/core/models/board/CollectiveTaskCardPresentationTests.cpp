/*
 * Pins the rules that turn a task's responsibility, status and viewer into a board card, and the
 * card's JSON form. Cards come from two factories, one for counted responsibilities and one for
 * read-only context cards, and follow-up methods then put in an owner's name or produce a creator
 * line. Teammate ownership is derived from the owner and the context-only flag, so it is written
 * to JSON but not taken from it. Decoding also enforces invariants, and the tests fix the order in
 * which they are reported.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>

#include "core/models/board/CollectiveTaskCardPresentationJson.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace collective_task_card_presentation_tests {

using Card = CollectiveTaskCardPresentation;
using Action = CollectiveTaskCardAction;

// The parse results are dereferenced without a check during static initialization, so these three
// texts must stay well-formed UUIDs. They differ from one another so that a mix-up of viewer,
// owner and creator shows in a comparison.
const UUID viewer = *UUID::parse("11111111-1111-4111-8111-111111111111");
const UUID teammate = *UUID::parse("22222222-2222-4222-8222-222222222222");
const UUID creator = *UUID::parse("33333333-3333-4333-8333-333333333333");

TEST(CountedResponsibility, ComparesCaseAndPayload) {
    EXPECT_EQ(CountedResponsibility::claimed(viewer), CountedResponsibility::claimed(viewer));
    EXPECT_NE(CountedResponsibility::claimed(viewer), CountedResponsibility::claimed(teammate));
    // The same person in both: the case alone makes the values differ.
    EXPECT_NE(CountedResponsibility::claimed(viewer), CountedResponsibility::lapsed(viewer));
    EXPECT_EQ(CountedResponsibility::unclaimed(), CountedResponsibility::unclaimed());
    const std::unordered_set<CountedResponsibility> set{
        CountedResponsibility::claimed(viewer), CountedResponsibility::lapsed(viewer),
        CountedResponsibility::claimed(viewer), CountedResponsibility::unclaimed()};
    // Four values go in and the repeated claim collapses, leaving three. This needs equality and
    // hash to agree.
    EXPECT_EQ(set.size(), 3u);
}

TEST(CollectiveTaskCardPresentation, ForResponsibility) {
    struct Case {
        const char* name;
        CountedResponsibility responsibility;
        WorkStatus status;
        std::optional<UUID> viewerID;
        bool viewerOwnsProject;
        const char* label;
        std::optional<Action> action;
        // The expected ownerUserID. It is empty when the viewer holds the claim, since the card
        // names an owner just for somebody else's claim.
        std::optional<UUID> owner;
        bool teammateOwned;
    };
    // A claim reads "Yours" or "Claimed" depending on whether the viewer holds it. A lapsed claim
    // counts as none, even the viewer's own: it reads "Available" and offers take, or "Unclaimed"
    // with no action once the task is complete. Viewers may release their own claim even on a
    // completed task. Somebody else's claim can be released when the viewer owns the project, and
    // that flag is enough even if the viewer's ID is unknown.
    const Case cases[] = {
        {"claimed by the viewer", CountedResponsibility::claimed(viewer), WorkStatus::inMotion, viewer, false,
         "Yours", Action::release, std::nullopt, false},
        {"claimed by the viewer, done", CountedResponsibility::claimed(viewer), WorkStatus::complete, viewer, true,
         "Yours", Action::release, std::nullopt, false},
        {"claimed by a teammate", CountedResponsibility::claimed(teammate), WorkStatus::inMotion, viewer, false,
         "Claimed", std::nullopt, teammate, true},
        {"claimed, viewer unknown", CountedResponsibility::claimed(teammate), WorkStatus::backlog, std::nullopt,
         false, "Claimed", std::nullopt, teammate, true},
        {"claimed, viewer unknown but owns the project", CountedResponsibility::claimed(teammate),
         WorkStatus::backlog, std::nullopt, true, "Claimed", Action::release, teammate, true},
        {"lapsed open task", CountedResponsibility::lapsed(teammate), WorkStatus::inMotion, viewer, false,
         "Available", Action::take, std::nullopt, false},
        {"lapsed claim of the viewer", CountedResponsibility::lapsed(viewer), WorkStatus::backlog, viewer, true,
         "Available", Action::take, std::nullopt, false},
        {"lapsed done task", CountedResponsibility::lapsed(teammate), WorkStatus::complete, viewer, true,
         "Unclaimed", std::nullopt, std::nullopt, false},
        {"unclaimed done task", CountedResponsibility::unclaimed(), WorkStatus::complete, viewer, false,
         "Unclaimed", std::nullopt, std::nullopt, false},
        {"unclaimed blocked task", CountedResponsibility::unclaimed(), WorkStatus::blocked, std::nullopt, false,
         "Available", Action::take, std::nullopt, false},
        {"unclaimed waiting task", CountedResponsibility::unclaimed(), WorkStatus::waiting, viewer, false,
         "Available", Action::take, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mayEdit has three states, and unset is distinct from false. With the two creator choices
        // below, each row is checked 6 times, so the 11 rows make 66 cards.
        for (const std::optional<bool> mayEdit : {std::optional<bool>(), std::optional<bool>(false),
                                                   std::optional<bool>(true)}) {
            for (const std::optional<UUID> creatorID : {std::optional<UUID>(), std::optional<UUID>(creator)}) {
                const Card card = Card::forResponsibility(c.responsibility, c.status, c.viewerID,
                                                          c.viewerOwnsProject, mayEdit, creatorID);
                // mayEdit and the creator pass straight through: whatever their values, the label,
                // action and owner stay those of the row.
                EXPECT_EQ(card, (Card{c.label, c.action, c.owner, false, mayEdit, creatorID}));
                EXPECT_EQ(card.isTeammateOwned(), c.teammateOwned);
                // Every card this factory builds here must also satisfy the invariants that
                // decoding enforces, or the round trip would fail.
                EXPECT_EQ(testing::roundTrip(card), card);
            }
        }
    }
}

TEST(CollectiveTaskCardPresentation, ContextOnlyCards) {
    struct Case {
        std::optional<std::string> name;
        std::string label;
    };
    // An absent or empty name falls back to "Teammate". A name of spaces does not, and outer
    // spaces are kept, because this factory does no trimming. U+2068 and U+2069 isolate the name's
    // text direction, so a right-to-left name cannot reorder the words around it.
    const Case cases[] = {
        {"Ada", "\u2068Ada\u2069's task \u00b7 Read only"},
        {std::nullopt, "Teammate's task \u00b7 Read only"},
        {"", "Teammate's task \u00b7 Read only"},
        {"   ", "\u2068   \u2069's task \u00b7 Read only"},
        {" Ada ", "\u2068 Ada \u2069's task \u00b7 Read only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Card card = Card::contextOnly(c.name);
        EXPECT_EQ(card, (Card{c.label, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt}));
        // True although the card names no owner: the context-only flag is enough by itself.
        EXPECT_TRUE(card.isTeammateOwned());
        EXPECT_EQ(testing::roundTrip(card), card);
    }
}

TEST(CollectiveTaskCardPresentation, ResolvingOwnerNameOnlyRenamesCardsWithAnOwner) {
    const Card claimed = Card::forResponsibility(CountedResponsibility::claimed(teammate), WorkStatus::inMotion,
                                                 viewer, true, false, creator);
    // Copying the card and changing just the label makes the comparison below prove that the
    // owner, action, mayEdit and creator survive the renaming.
    Card renamed = claimed;
    renamed.label = "\u2068Grace Hopper\u2069";
    // Unlike the context-only factory, this method trims the name before wrapping it in the
    // isolates, so "  Grace Hopper\n" loses its outer whitespace.
    EXPECT_EQ(claimed.resolvingOwnerName("  Grace Hopper\n"), renamed);
    // A name that trims to nothing is treated like an absent one, and the card keeps its "Claimed"
    // label.
    EXPECT_EQ(claimed.resolvingOwnerName(" \n\t"), claimed);
    EXPECT_EQ(claimed.resolvingOwnerName(std::nullopt), claimed);

    // None of these cards has an ownerUserID. That includes the viewer's own claim, whose "Yours"
    // must not be replaced by a name, and the context-only card, which already carries one.
    const Card unowned[] = {
        Card::forResponsibility(CountedResponsibility::claimed(viewer), WorkStatus::inMotion, viewer, false,
                                std::nullopt, std::nullopt),
        Card::forResponsibility(CountedResponsibility::unclaimed(), WorkStatus::inMotion, viewer, false,
                                std::nullopt, std::nullopt),
        Card::forResponsibility(CountedResponsibility::unclaimed(), WorkStatus::complete, viewer, false,
                                std::nullopt, std::nullopt),
        Card::contextOnly("Ada"),
    };
    for (const auto& card : unowned) {
        SCOPED_TRACE(card.label);
        EXPECT_EQ(card.resolvingOwnerName("Grace"), card);
    }
}

TEST(CollectiveTaskCardPresentation, CreatorLineOnlyOnAvailableCardsWithAKnownCreator) {
    // Fixes the viewer, project ownership and mayEdit, so the cards below differ just in
    // responsibility, status and creator.
    const auto open = [](CountedResponsibility responsibility, WorkStatus status, std::optional<UUID> creatorID) {
        return Card::forResponsibility(responsibility, status, viewer, false, std::nullopt, creatorID);
    };
    const Card available = open(CountedResponsibility::unclaimed(), WorkStatus::backlog, creator);

    int calls = 0;
    // Builds a name lookup that counts its calls and checks that it is asked for the creator. The
    // counter is captured by reference, so all lookups share it; the answer is captured by value
    // because the inner lambda outlives this parameter.
    const auto resolver = [&calls](std::optional<std::string> answer) {
        return [&calls, answer](const UUID& id) {
            ++calls;
            EXPECT_EQ(id, creator);
            return answer;
        };
    };

    EXPECT_EQ(available.creatorLine(resolver("  Ada Lovelace ")), "Created by \u2068Ada Lovelace\u2069");
    EXPECT_EQ(available.creatorLine(resolver(std::nullopt)), std::nullopt);
    // A name that is blank after trimming gives no line at all, rather than "Created by" followed
    // by nothing.
    EXPECT_EQ(available.creatorLine(resolver("\n ")), std::nullopt);
    // One lookup for each of the three creatorLine calls, including the two that end without a
    // line.
    EXPECT_EQ(calls, 3);

    // A context-only card dressed up with the "Available" label and a creator. It must still give
    // no line, so the label text alone cannot be what decides.
    Card renamedAvailable = Card::contextOnly("Ada");
    renamedAvailable.label = "Available";
    renamedAvailable.creatorUserID = creator;
    const Card withoutLine[] = {
        open(CountedResponsibility::claimed(teammate), WorkStatus::backlog, creator),
        open(CountedResponsibility::claimed(viewer), WorkStatus::backlog, creator),
        open(CountedResponsibility::unclaimed(), WorkStatus::complete, creator),
        open(CountedResponsibility::unclaimed(), WorkStatus::backlog, std::nullopt),
        Card::contextOnly("Ada"),
        renamedAvailable,
    };
    // Reset because the three earlier lookups used the same counter; the final check needs to
    // start from zero.
    calls = 0;
    for (const auto& card : withoutLine) {
        SCOPED_TRACE(card.label);
        EXPECT_EQ(card.creatorLine(resolver("Ada")), std::nullopt);
    }
    // The lookup would answer "Ada", so a count of zero shows that the card is ruled out before
    // any name is asked for.
    EXPECT_EQ(calls, 0);
}

TEST(CollectiveTaskCardPresentation, JSONForm) {
    const Card yours = Card::forResponsibility(CountedResponsibility::claimed(viewer), WorkStatus::inMotion, viewer,
                                               false, std::nullopt, std::nullopt);
    // Unset optionals are left out instead of being written as null, while both flags are written
    // even when false.
    EXPECT_EQ(testing::canonicalJSON(yours),
              R"({"action":"release","isContextOnly":false,"isTeammateOwned":false,"label":"Yours"})");

    const Card claimed = Card::forResponsibility(CountedResponsibility::claimed(teammate), WorkStatus::inMotion,
                                                 viewer, true, false, creator);
    // Here mayEdit is false and does appear, so readers can tell "not editable" from "not known",
    // which is shown by the key's absence.
    EXPECT_EQ(testing::canonicalJSON(claimed),
              R"({"action":"release","creatorUserID":"33333333-3333-4333-8333-333333333333",)"
              R"("isContextOnly":false,"isTeammateOwned":true,"label":"Claimed","mayEdit":false,)"
              R"("ownerUserID":"22222222-2222-4222-8222-222222222222"})");

    EXPECT_EQ(testing::canonicalJSON(Card::contextOnly("Ada")),
              "{\"isContextOnly\":true,\"isTeammateOwned\":true,\"label\":\"\u2068Ada\u2069's task \u00b7 Read only\"}");
}

TEST(CollectiveTaskCardPresentation, ReadingFillsDefaultsAndDerivesTeammateOwnership) {
    struct Case {
        const char* text;
        Card expected;
    };
    // The label is the one key present in every row; the rest may be absent or null, and an
    // unknown key is ignored. A stored isTeammateOwned is overruled in both directions: false with
    // an owner or a context-only card still gives true, and true on the plain "Available" card
    // gives false.
    const Case cases[] = {
        {R"({"label":"Yours"})", Card{"Yours", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt}},
        {R"({"label":"Yours","action":null,"ownerUserID":null,"isContextOnly":null,"mayEdit":null,"extra":1})",
         Card{"Yours", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt}},
        {R"({"label":"Ada","action":"release","ownerUserID":"22222222-2222-4222-8222-222222222222",)"
         R"("isTeammateOwned":false})",
         Card{"Ada", Action::release, teammate, false, std::nullopt, std::nullopt}},
        {R"({"label":"Bo's task","isContextOnly":true,"mayEdit":false,"isTeammateOwned":false})",
         Card{"Bo's task", std::nullopt, std::nullopt, true, false, std::nullopt}},
        {R"({"label":"Available","action":"take","creatorUserID":"33333333-3333-4333-8333-333333333333",)"
         R"("isTeammateOwned":true})",
         Card{"Available", Action::take, std::nullopt, false, std::nullopt, creator}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = json::decodeText<Card>(c.text);
        ASSERT_TRUE(decoded) << decoded.error().message();
        EXPECT_EQ(*decoded, c.expected);
        // Restates the derivation separately, so the accessor is checked against the fields and
        // not just against another card's accessor.
        EXPECT_EQ(decoded->isTeammateOwned(), c.expected.ownerUserID.has_value() || c.expected.isContextOnly);
    }
}

TEST(CollectiveTaskCardPresentation, ReadingRefusesBrokenInvariantsInOrder) {
    const std::string label = "A collective card's label is what a screen reader announces; it cannot be empty.";
    const std::string action = "A context-only card is read-only for every role, so it cannot offer an action.";
    const std::string owner = "A context-only card is not held by a member, so it cannot name an owner.";
    const std::string take = "A card somebody already holds cannot offer Take.";
    const std::string editable = "A context-only card is read-only for every role, so it cannot be editable.";
    // A bare key and value without braces or commas, to be spliced into the texts below; each row
    // supplies its own punctuation.
    const std::string ownerID = R"("ownerUserID":"22222222-2222-4222-8222-222222222222")";
    struct Case {
        std::string text;
        std::string failure;
    };
    // Several rows break more than one rule, so the message shows which check comes first. The
    // blank label wins over everything, although that row also has an action, an owner and
    // mayEdit. Without the label fault the action is reported, then the owner, then mayEdit. The
    // Take rule concerns cards that are not context-only, where mayEdit may be true. A label of
    // nothing but whitespace counts as empty.
    const Case cases[] = {
        {R"({"label":""})", label},
        {"{\"label\":\" \\n\\t \",\"isContextOnly\":true,\"action\":\"take\"," + ownerID + ",\"mayEdit\":true}",
         label},
        {R"({"label":"x","isContextOnly":true,"action":"release",)" + ownerID + R"(,"mayEdit":true})", action},
        {R"({"label":"x","isContextOnly":true,)" + ownerID + R"(,"mayEdit":true})", owner},
        {R"({"label":"x","isContextOnly":true,)" + ownerID + "}", owner},
        {R"({"label":"x","action":"take",)" + ownerID + R"(,"mayEdit":true})", take},
        {R"({"label":"x","isContextOnly":true,"mayEdit":true})", editable},
        // Malformed fields fail with the reader's own errors before any invariant is checked.
        {R"({"label":"","action":"Take"})", "Cannot initialize CollectiveTaskCardAction from invalid String value \u2068Take\u2069"},
        {R"({"label":"","ownerUserID":"not-a-uuid"})", "Attempted to decode UUID from invalid UUID string."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = json::decodeText<Card>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().description, c.failure);
        // The two malformed-field rows are pinned by message alone. Broken invariants concern the
        // card as a whole, so they carry an empty path instead of naming a key.
        if (c.failure == label || c.failure == action || c.failure == owner || c.failure == take ||
            c.failure == editable) {
            EXPECT_EQ(decoded.error().kind, json::DecodingError::Kind::dataCorrupted);
            EXPECT_EQ(decoded.error().codingPath, "");
        }
    }
    // The label has no default, so leaving it out is an error, unlike the other keys.
    EXPECT_FALSE(json::decodeText<Card>(R"({"action":"take"})"));
    EXPECT_FALSE(json::decodeText<Card>(R"({"label":"x","isContextOnly":"yes"})"));
    // The number 1 is not accepted as true: flags must be JSON booleans, or null or absent.
    EXPECT_FALSE(json::decodeText<Card>(R"({"label":"x","mayEdit":1})"));
}

}  // namespace collective_task_card_presentation_tests
}  // namespace dovede
