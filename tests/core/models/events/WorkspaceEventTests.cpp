/*
 * Pins down the JSON form of workspace events and how strictly it is read back. Sample events go
 * through encoding and decoding to prove that each kind survives, while handwritten texts exercise
 * the reader's handling of absent, null, unknown and malformed members. An event is a variant
 * written as an object with one member named after its kind, and decoding failures are checked by
 * kind and by the path at which they arose.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "support/CommandEventSamples.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace workspace_event_tests {

using E = WorkspaceEvent;
using json::DecodingError;
namespace samples = testing::samples;

// Wraps extra members in an otherwise complete release event. The text is appended straight after
// the itemID value, so a non-empty argument must begin with a comma.
std::string released(const std::string& members) {
    return R"({"workItemReleased":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w")" + members +
           "}}";
}

TEST(WorkspaceEvent, EveryKindRoundTripsThroughJSONEqualWithTheSameHash) {
    const auto events = samples::everyEvent();
    // The set collects distinct variant positions, so its size reaches caseCount only when each
    // kind has a sample. Several samples of one kind count once. This makes the test fail when a
    // kind is added without a sample, instead of silently leaving it unchecked.
    std::set<std::size_t> positions;
    for (const auto& event : events) positions.insert(event.value.index());
    ASSERT_EQ(positions.size(), E::caseCount) << "every kind needs a sample";

    for (const auto& event : events) {
        SCOPED_TRACE(json::canonical(json::encode(event)));
        const WorkspaceEvent decoded = testing::roundTrip(event);
        EXPECT_EQ(decoded, event);
        EXPECT_EQ(decoded.hashValue(), event.hashValue());
    }
    // Starting j at i + 1 compares each unordered pair once and never an event with itself. The
    // samples must therefore differ from one another, including several samples of the same kind.
    for (std::size_t i = 0; i < events.size(); ++i) {
        for (std::size_t j = i + 1; j < events.size(); ++j) EXPECT_NE(events[i], events[j]);
    }
}

TEST(WorkspaceEvent, CommonFieldsAreReadTheSameForEveryKind) {
    for (const auto& sample : samples::everyEvent()) {
        // Give each kind distinct common fields so a mixed-up accessor shows.
        WorkspaceEvent event = sample;
        // The generic lambda is instantiated for each alternative of the variant, so a kind
        // lacking one of these three fields would not compile. The values differ from one another,
        // which exposes an accessor that returns the wrong field.
        std::visit(
            [](auto& value) {
                value.id = WorkspaceEventID("event.x");
                value.commandID = WorkspaceCommandID("command.x");
                value.at = samples::at(42);
            },
            event.value);
        EXPECT_EQ(event.id(), WorkspaceEventID("event.x"));
        EXPECT_EQ(event.commandID(), WorkspaceCommandID("command.x"));
        EXPECT_EQ(event.occurredAt(), samples::at(42));
    }
}

TEST(WorkspaceEvent, WritesEachKindAsOneMemberHoldingItsLabelledFields) {
    const auto id = samples::eventID();
    const auto cmd = samples::commandID();
    const auto t = samples::at();
    // Canonical output sorts keys, and these three come before itemID, so the fragment can open
    // many of the expected texts. It cannot be used where another key sorts between or before
    // them: cause falls after at, dependencyDeltaV2 after commandID, and assumptionID before at.
    // Those cases spell the whole object out.
    const std::string head = R"("at":"2026-05-22T12:00:00Z","commandID":"command.1","id":"event.1")";
    struct Case {
        WorkspaceEvent event;
        std::string json;
    };
    // An empty optional leaves its key out, as with the first release that has no cause, whereas
    // empty strings and empty lists are still written. The spellings are not uniform either: the
    // reason is written as self_released, but the cause as claimantLeft.
    const Case cases[] = {
        {E::BlockerCleared{id, cmd, t, samples::item()}, R"({"blockerCleared":{)" + head + R"(,"itemID":"work.1"}})"},
        {E::WorkItemReleased{id, cmd, t, samples::item(), WorkItemReleaseReason::selfReleased, std::nullopt},
         R"({"workItemReleased":{)" + head + R"(,"itemID":"work.1","reason":"self_released"}})"},
        {E::WorkItemReleased{id, cmd, t, samples::item(), WorkItemReleaseReason::ownerReleased,
                             WorkItemReleaseCause::claimantLeft},
         R"({"workItemReleased":{"at":"2026-05-22T12:00:00Z","cause":"claimantLeft","commandID":"command.1","id":"event.1","itemID":"work.1","reason":"owner_released"}})"},
        {E::WorkItemDetailsUpdated{id, cmd, t, samples::item(), "T", "", WorkStatus::waiting, "", std::nullopt},
         R"({"workItemDetailsUpdated":{)" + head +
             R"(,"itemID":"work.1","status":"waiting","suggestedRecovery":"","summary":"","title":"T"}})"},
        {E::WorkItemDetailsUpdated{id, cmd, t, samples::item(), "T", "S", WorkStatus::inMotion, "R", samples::delta()},
         R"({"workItemDetailsUpdated":{"at":"2026-05-22T12:00:00Z","commandID":"command.1","dependencyDeltaV2":{"added":[{"episodeID":"reliance-episode.2","targetWorkItemID":"work.3"}],"removed":[{"targetWorkItemID":"work.2"}],"schemaVersion":2,"sourceWorkItemID":"work.1"},"id":"event.1","itemID":"work.1","status":"inMotion","suggestedRecovery":"R","summary":"S","title":"T"}})"},
        {E::AssumptionCommented{id, cmd, t, AssumptionID("a"), ThreadEntryID("thread.1"), std::nullopt, "C"},
         R"({"assumptionCommented":{"assumptionID":"a","at":"2026-05-22T12:00:00Z","commandID":"command.1","comment":"C","id":"event.1","threadEntryID":"thread.1"}})"},
        {E::WorkspaceLoaded{id, cmd, t, {}, {}, {}},
         R"({"workspaceLoaded":{)" + head + R"(,"meetings":[],"people":[],"workItems":[]}})"},
        {E::ItemMoved{id, cmd, t, samples::item(), WorkStatus::recentlyUnblocked},
         R"({"itemMoved":{)" + head + R"(,"itemID":"work.1","status":"recentlyUnblocked"}})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::canonicalJSON(c.event), c.json);
    }
}

// The two fields are read with different strictness. An unusable cause becomes an absent one and
// the event survives, while an unusable reason rejects the whole event.
TEST(WorkspaceEvent, ReleaseCauseNeverFailsReadingButReasonMust) {
    struct Case {
        std::string members;
        std::optional<WorkItemReleaseCause> cause;
    };
    // Only the exact spelling claimantLeft yields a cause. An unknown word, the underscore
    // spelling, a number, null and an object all end as an empty optional, just as if the member
    // had been left out.
    const Case cases[] = {
        {R"(,"reason":"self_released")", std::nullopt},
        {R"(,"reason":"self_released","cause":"claimantLeft")", WorkItemReleaseCause::claimantLeft},
        {R"(,"reason":"owner_released","cause":"claimant_left")", std::nullopt},
        {R"(,"reason":"owner_released","cause":"ownerLeft")", std::nullopt},
        {R"(,"reason":"owner_released","cause":7)", std::nullopt},
        {R"(,"reason":"owner_released","cause":null)", std::nullopt},
        {R"(,"reason":"owner_released","cause":{"claimantLeft":{}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        const auto decoded = json::decodeText<WorkspaceEvent>(released(c.members));
        ASSERT_TRUE(decoded) << decoded.error().message();
        const auto* event = decoded->getIf<E::WorkItemReleased>();
        // A fatal assertion is needed because the next line dereferences the pointer, which is
        // null when the event holds another kind.
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->cause, c.cause);
    }

    struct Failure {
        std::string members;
        DecodingError::Kind kind;
    };
    // Each way of spoiling the reason has its own error kind: a string that is no known reason, a
    // null, and no member at all. The first uses selfReleased, the enumerator's name, which is not
    // its JSON spelling. A valid cause beside a bad reason does not rescue the event.
    const Failure failures[] = {
        {R"(,"reason":"selfReleased")", DecodingError::Kind::dataCorrupted},
        {R"(,"reason":null,"cause":"claimantLeft")", DecodingError::Kind::valueNotFound},
        {R"(,"cause":"claimantLeft")", DecodingError::Kind::keyNotFound},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.members);
        const auto decoded = json::decodeText<WorkspaceEvent>(released(f.members));
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, f.kind);
    }
}

TEST(WorkspaceEvent, ReadingCountsOnlyMembersNamedAfterAKind) {
    const std::string moved = R"({"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","status":"complete"})";
    // The three texts hold no kind, one unknown kind, and two known kinds. Counting only known
    // names gives 0, 0 and 2, and since just 1 is accepted, all of them fail with the same
    // message.
    for (const std::string& text :
         {std::string(R"({})"), R"({"workItemArchived":)" + moved + "}",
          R"({"itemMoved":)" + moved + R"(,"blockerCleared":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w"}})"}) {
        SCOPED_TRACE(text);
        const auto decoded = json::decodeText<WorkspaceEvent>(text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, DecodingError::Kind::typeMismatch);
        EXPECT_EQ(decoded.error().description, "Invalid number of keys found, expected one.");
        // The path is empty because the failure belongs to the outermost object, before any kind
        // has been entered.
        EXPECT_EQ(decoded.error().codingPath, "");
    }

    // The unknown member sequence is not counted, so itemMoved remains the single kind and the
    // event is read normally.
    const auto withExtra = json::decodeText<WorkspaceEvent>(R"({"itemMoved":)" + moved + R"(,"sequence":4})");
    ASSERT_TRUE(withExtra);
    EXPECT_EQ(*withExtra, WorkspaceEvent(E::ItemMoved{WorkspaceEventID("e"), WorkspaceCommandID("c"), samples::at(),
                                                      WorkItemID("w"), WorkStatus::complete}));
}

TEST(WorkspaceEvent, FieldFailuresFailTheWholeEvent) {
    struct Case {
        const char* text;
        DecodingError::Kind kind;
        const char* path;
    };
    // A key that is not there is reported at the object that should hold it, so an itemMoved
    // without status gives the path itemMoved. A value that is present but wrong is reported at
    // the value itself, as in blockerCleared.at. Key names are case-sensitive, which makes ItemID
    // count as absent. The delta without its removed list fails too: an optional member may be
    // left out, but once present it has to be complete.
    const Case cases[] = {
        {R"({"itemMoved":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w"}})",
         DecodingError::Kind::keyNotFound, "itemMoved"},
        {R"({"blockerCleared":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","ItemID":"w"}})",
         DecodingError::Kind::keyNotFound, "blockerCleared"},
        {R"({"blockerCleared":{"id":"e","commandID":"c","at":"yesterday","itemID":"w"}})",
         DecodingError::Kind::dataCorrupted, "blockerCleared.at"},
        {R"({"workItemDetailsUpdated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","title":"","summary":"","status":"backlog","suggestedRecovery":"","dependencyDeltaV2":{"schemaVersion":2,"sourceWorkItemID":"w","added":[]}}})",
         DecodingError::Kind::keyNotFound, "workItemDetailsUpdated.dependencyDeltaV2"},
        {R"({"assumptionEscalated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","assumptionID":"a","actorID":5,"note":""}})",
         DecodingError::Kind::typeMismatch, "assumptionEscalated.actorID"},
        {R"({"agentTaskUpdated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","change":{}}})",
         DecodingError::Kind::typeMismatch, "agentTaskUpdated.change"},
        {R"({"meetingUnlinked":[]})", DecodingError::Kind::typeMismatch, "meetingUnlinked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = json::decodeText<WorkspaceEvent>(c.text);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().codingPath, c.path);
    }
}

TEST(WorkspaceEvent, NullOptionalsReadAsAbsent) {
    const auto commented = json::decodeText<WorkspaceEvent>(
        R"({"assumptionCommented":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","assumptionID":"a","threadEntryID":"t","actorID":null,"comment":"C"}})");
    ASSERT_TRUE(commented);
    EXPECT_EQ(commented->getIf<E::AssumptionCommented>()->actorID, std::nullopt);

    // The first pass leaves the delta out and the second writes it as null; both must give an
    // empty optional.
    for (const char* delta : {"", R"(,"dependencyDeltaV2":null)"}) {
        const auto details = json::decodeText<WorkspaceEvent>(
            std::string(R"({"workItemDetailsUpdated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","title":"","summary":"","status":"backlog","suggestedRecovery":"")") +
            delta + "}}");
        ASSERT_TRUE(details);
        EXPECT_EQ(details->getIf<E::WorkItemDetailsUpdated>()->dependencyDeltaV2, std::nullopt);
    }
}

TEST(WorkspaceEvent, EqualityNeedsTheSameKindAndEqualFields) {
    const auto cmd = samples::commandID();
    // Serves as the base for the next two comparisons, each of which changes one field: first the
    // event identifier, then the time.
    const WorkspaceEvent moved = E::ItemMoved{samples::eventID(), cmd, samples::at(), samples::item(), WorkStatus::complete};
    EXPECT_NE(moved, WorkspaceEvent(E::ItemMoved{WorkspaceEventID("event.2"), cmd, samples::at(), samples::item(),
                                                 WorkStatus::complete}));
    EXPECT_NE(moved, WorkspaceEvent(E::ItemMoved{samples::eventID(), cmd, samples::at(1), samples::item(),
                                                 WorkStatus::complete}));
    // Both kinds carry the same four field values here, so only the kind can tell them apart.
    EXPECT_NE(WorkspaceEvent(E::MeetingUnlinked{samples::eventID(), cmd, samples::at(), samples::item()}),
              WorkspaceEvent(E::BlockerCleared{samples::eventID(), cmd, samples::at(), samples::item()}));
}

}  // namespace workspace_event_tests
}  // namespace dovede
