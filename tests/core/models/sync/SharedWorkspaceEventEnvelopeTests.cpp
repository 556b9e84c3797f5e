/*
 * Fixes how a workspace event travels with its server metadata. The envelope has snake_case keys
 * around a payload, which is an object whose single key names the kind of event. The tests compare
 * written text with a hand-built JSON string, then alter that string to find what reading
 * tolerates and what it refuses. Reading checks the form of each field but not whether fields
 * agree with one another, so code that needs such agreement must check it itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "support/CommandEventSamples.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace shared_workspace_event_envelope_tests {

// Given in lower case, while the expected JSON has upper case, so the tests also show that writing
// normalises the letters.
const UUID workspace = *UUID::parse("10000000-0000-0000-0000-0000000000ab");
const UUID project = *UUID::parse("20000000-0000-0000-0000-0000000000cd");
const UUID actor = *UUID::parse("30000000-0000-0000-0000-0000000000ef");
// This is 2026-05-22T12:00:00Z counted in seconds from the start of 2001, the same moment that the
// JSON strings below spell out.
const Instant at = Instant::fromReferenceSeconds(801144000);

// The event id, command id and time appear twice, in the envelope and in the payload. A change to
// one copy has to be made in the other by hand.
SharedWorkspaceEventEnvelope moveEnvelope() {
    return SharedWorkspaceEventEnvelope(
        1, 42, WorkspaceEventID("event.1"), WorkspaceCommandID("command.1"), workspace, project, actor, "itemMoved", at,
        WorkspaceEvent::ItemMoved{WorkspaceEventID("event.1"), WorkspaceCommandID("command.1"), at, WorkItemID("work.a"),
                                  WorkStatus::complete});
}

const char* const payloadJSON =
    R"({"itemMoved":{"at":"2026-05-22T12:00:00Z","commandID":"command.1","id":"event.1","itemID":"work.a","status":"complete"}})";

// extra goes directly behind the opening brace, so it must end with a comma when it is not empty.
// The remaining keys are in alphabetical order, because the result is compared as text with the
// canonical form.
std::string minimalJSON(const std::string& extra = "") {
    return R"({)" + extra +
           R"("command_id":"command.1","event_id":"event.1","event_type":"itemMoved","occurred_at":"2026-05-22T12:00:00Z","payload":)" +
           payloadJSON +
           R"(,"project_id":"20000000-0000-0000-0000-0000000000CD","schema_version":1,"server_sequence":42,"workspace_id":"10000000-0000-0000-0000-0000000000AB"})";
}

TEST(SharedWorkspaceEventEnvelope, WritesSnakeCaseKeysAndOmitsAbsentFields) {
    auto envelope = moveEnvelope();
    // minimalJSON has no actor_user_id, so the actor must go before the two can be equal.
    envelope.actorUserID.reset();
    EXPECT_EQ(testing::canonicalJSON(envelope), minimalJSON());
    EXPECT_EQ(testing::roundTrip(envelope), envelope);

    auto full = moveEnvelope();
    full.batchID = "batch-1";
    // Zero is a present value and is written; only an empty optional leaves its key out.
    full.batchOrdinal = 0;
    full.batchCount = 2;
    full.actorAgentID = actor;
    full.producerContract = "dovede.lifecycle.v3";
    EXPECT_EQ(
        testing::canonicalJSON(full),
        R"({"actor_agent_id":"30000000-0000-0000-0000-0000000000EF","actor_user_id":"30000000-0000-0000-0000-0000000000EF",)"
        R"("batch_count":2,"batch_id":"batch-1","batch_ordinal":0,"command_id":"command.1","event_id":"event.1",)"
        R"("event_type":"itemMoved","occurred_at":"2026-05-22T12:00:00Z","payload":)" +
            std::string(payloadJSON) +
            R"(,"producer_contract":"dovede.lifecycle.v3","project_id":"20000000-0000-0000-0000-0000000000CD",)"
            R"("schema_version":1,"server_sequence":42,"workspace_id":"10000000-0000-0000-0000-0000000000AB"})");
    EXPECT_EQ(testing::roundTrip(full), full);
}

TEST(SharedWorkspaceEventEnvelope, ReadsWhatTheServerSendsWithoutCrossChecks) {
    // Nulls read as absent; batch fields are not checked together; the event type is not
    // compared with the payload's kind; unknown schema versions are kept.
    auto text = minimalJSON(R"("producer_contract":null,"batch_id":"b","actor_user_id":null,)");
    // 24 is the length of the text searched for, and 18 in the next replacement. Both must follow
    // any change to those strings. If the search found nothing, replace would throw
    // std::out_of_range instead of leaving the text as it was.
    text.replace(text.find(R"("event_type":"itemMoved")"), 24, R"("event_type":"blockerUpdated")");
    text.replace(text.find(R"("schema_version":1)"), 18, R"("schema_version":99)");
    auto decoded = json::decodeText<SharedWorkspaceEventEnvelope>(text);
    ASSERT_TRUE(decoded) << decoded.error().description;
    EXPECT_EQ(decoded->producerContract, std::nullopt);
    EXPECT_EQ(decoded->batchID, "b");
    EXPECT_EQ(decoded->batchOrdinal, std::nullopt);
    EXPECT_EQ(decoded->eventType, "blockerUpdated");
    EXPECT_EQ(decoded->schemaVersion, 99);
    EXPECT_EQ(decoded->workspaceID, workspace);  // UUIDs read case-insensitively

    auto lowerCase = minimalJSON();
    // Hits the end of the project id, the one place with these 12 characters; the workspace id
    // ends in AB and keeps its upper case.
    lowerCase.replace(lowerCase.find("0000000000CD"), 12, "0000000000cd");
    EXPECT_TRUE(json::decodeText<SharedWorkspaceEventEnvelope>(lowerCase));
}

TEST(SharedWorkspaceEventEnvelope, RequiredKeysAndPayloadFailTheWholeEnvelope) {
    // Removes one key from an otherwise valid envelope, so a failure can be put down to that key.
    // The list below names the nine keys that minimalJSON writes.
    auto without = [](const std::string& key) {
        auto object = testing::parseJson(minimalJSON());
        object.erase(key);
        return object.dump();
    };
    for (const char* key : {"schema_version", "server_sequence", "event_id", "command_id", "workspace_id",
                            "project_id", "event_type", "occurred_at", "payload"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(testing::decodingFailure<SharedWorkspaceEventEnvelope>(without(key)),
                  std::string("No value associated with key \"") + key + "\".");
    }
    auto badPayload = testing::parseJson(minimalJSON());
    // The payload names two kinds at once, and neither carries its fields.
    badPayload["payload"] = testing::parseJson(R"({"itemMoved":{},"blockerCleared":{}})");
    EXPECT_FALSE(json::decode<SharedWorkspaceEventEnvelope>(badPayload));
    auto badSequence = testing::parseJson(minimalJSON());
    // A number inside a string is not converted.
    badSequence["server_sequence"] = "42";
    EXPECT_FALSE(json::decode<SharedWorkspaceEventEnvelope>(badSequence));
}

TEST(SharedWorkspaceEventEnvelope, EventTypeNameOfEveryKindIsTheKeyOfItsJSONObject) {
    const auto events = testing::samples::everyEvent();
    std::set<std::string> names;
    for (const auto& event : events) {
        const auto encoded = json::encode(event);
        // Fatal, because the key of the first entry is read next and would be meaningless for an
        // empty or larger object.
        ASSERT_EQ(encoded.size(), 1u);
        EXPECT_EQ(event.eventType(), encoded.begin().key());
        names.insert(std::string(event.eventType()));
    }
    // The set merges repeated names, so this fails when a kind has no sample or when two kinds
    // share a name.
    EXPECT_EQ(names.size(), WorkspaceEvent::caseCount);
    EXPECT_EQ(moveEnvelope().payload.eventType(), "itemMoved");
}

}  // namespace shared_workspace_event_envelope_tests
}  // namespace dovede
