/*
 * Checks the JSON forms used by the world model export: the envelope for one event, the response
 * with a verdict for each event, and the stored export state, along with the sentences its errors
 * show. Values are encoded and compared with parsed literals, so key order and spacing don't
 * matter, then decoded again and compared with the original. The refusal cases fix which keys a
 * reader insists on and which payload values it takes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/models/worldmodel/WorldModelEnvelopeJson.hpp"
#include "core/models/worldmodel/WorldModelExportError.hpp"
#include "core/models/worldmodel/WorldModelExportStateJson.hpp"
#include "core/models/worldmodel/WorldModelIngestionResponseJson.hpp"

namespace dovede {
namespace world_model_envelope_json_tests {

using Json = nlohmann::json;

// A filled-in envelope that the tests copy and alter. It leaves the source app, schema version and
// mapping version unset, so the values expected for them in the JSON are the envelope's own
// defaults.
WorldModelEnvelope sampleEnvelope() {
    WorldModelEnvelope envelope;
    envelope.tenantID = "ann@example.com";
    envelope.sourceEventID = "e1";
    envelope.actorSourceUserID = "p1";
    envelope.actorEmail = "ann@example.com";
    envelope.actorDisplayName = "Ann";
    envelope.subjectType = "task";
    envelope.subjectID = "t1";
    envelope.eventType = "task.completed";
    // These seconds are the 2026-03-05T14:07:09Z that the JSON literal expects.
    envelope.occurredAt = Instant::fromUnixSeconds(std::int64_t{1'772'719'629});
    envelope.payload = {{"task_id", WorldModelJSONValue::string("t1")},
                        {"flags", WorldModelJSONValue::array({WorldModelJSONValue::boolean(true),
                                                              WorldModelJSONValue::null()})}};
    return envelope;
}

TEST(WorldModelEnvelopeJson, WritesTheSnakeCaseKeysAndReadsBackEqual) {
    const WorldModelEnvelope envelope = sampleEnvelope();
    const Json written = json::encode(envelope);
    EXPECT_EQ(written, Json::parse(R"({
        "tenant_id": "ann@example.com", "source_app": "dovede", "source_event_id": "e1",
        "actor_source_user_id": "p1", "actor_email": "ann@example.com", "actor_display_name": "Ann",
        "subject_type": "task", "subject_id": "t1", "event_type": "task.completed",
        "payload_schema_version": 1, "mapping_version": "dovede.world_model.v1",
        "occurred_at": "2026-03-05T14:07:09Z",
        "payload": {"task_id": "t1", "flags": [true, null]}})"));
    EXPECT_EQ(json::decode<WorldModelEnvelope>(written).value(), envelope);

    // Missing and empty are written differently. An absent display name drops its key, while an
    // empty payload is still written as an empty object, because a reader refuses an envelope
    // without that key.
    WorldModelEnvelope anonymous = envelope;
    anonymous.actorDisplayName.reset();
    anonymous.payload.clear();
    const Json bare = json::encode(anonymous);
    EXPECT_FALSE(bare.contains("actor_display_name"));
    EXPECT_EQ(bare["payload"], Json::object());
    EXPECT_EQ(json::decode<WorldModelEnvelope>(bare).value(), anonymous);
}

// A payload value may be a string, a boolean, null or an array of these. Numbers and objects are
// refused, and the rule reaches inside arrays, where one number among valid elements fails the
// whole envelope.
TEST(WorldModelEnvelopeJson, ReadsOnlyTheFourPayloadKindsAndEveryRequiredKey) {
    const Json good = json::encode(sampleEnvelope());
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool reads;
    };
    // Each change breaks or bends one thing in a valid document, so a refusal can only come from
    // that change. An array may mix kinds, and source_app is read as it stands even when it
    // differs from the default.
    const std::vector<Case> cases = {
        {"no display name", [](Json& j) { j.erase("actor_display_name"); }, true},
        {"no payload", [](Json& j) { j.erase("payload"); }, false},
        {"no tenant", [](Json& j) { j.erase("tenant_id"); }, false},
        {"version as text", [](Json& j) { j["payload_schema_version"] = "1"; }, false},
        {"number in payload", [](Json& j) { j["payload"]["n"] = 1; }, false},
        {"object in payload", [](Json& j) { j["payload"]["o"] = Json::object(); }, false},
        {"number inside an array", [](Json& j) { j["payload"]["a"] = Json::array({true, 2}); }, false},
        {"mixed array", [](Json& j) { j["payload"]["a"] = Json::array({true, "x", nullptr}); }, true},
        {"other constants kept as read", [](Json& j) { j["source_app"] = "else"; }, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh copy for each case, so that earlier changes don't pile up.
        Json document = good;
        testCase.change(document);
        const auto read = json::decode<WorldModelEnvelope>(document);
        EXPECT_EQ(read.has_value(), testCase.reads);
    }
    Json numeric = good;
    numeric["payload"]["n"] = 1;
    // Looks for the sentence inside the description, which leaves room for other text around it.
    EXPECT_NE(json::decode<WorldModelEnvelope>(numeric).error().description.find("Unsupported Zaved Urezu JSON value."),
              std::string::npos);
    Json mixed = good;
    mixed["payload"]["a"] = Json::array({true, "x", nullptr});
    // Shows that the mixed array keeps its order and that null stays an element of its own instead
    // of being dropped.
    EXPECT_EQ(json::decode<WorldModelEnvelope>(mixed)->payload.at("a"),
              WorldModelJSONValue::array({WorldModelJSONValue::boolean(true), WorldModelJSONValue::string("x"),
                                          WorldModelJSONValue::null()}));
}

TEST(WorldModelExportError, DescribesEachCaseWithItsSentence) {
    // The server's own text is wrapped in the Unicode marks U+2068 and U+2069, which isolate its
    // writing direction from the text around it. The status code 500 does not appear. A transport
    // message, by contrast, is passed on bare.
    EXPECT_EQ(WorldModelExportError::server(500, "boom").description(), "\u2068boom\u2069");
    EXPECT_EQ(WorldModelExportError::transport("offline").description(), "offline");
    EXPECT_EQ(WorldModelExportError{WorldModelExportError::InvalidBaseURL{}}.description(),
              "The data export API URL is not valid.");
    EXPECT_EQ(WorldModelExportError{WorldModelExportError::NoSignedInAccount{}}.description(),
              "Sign in before exporting Dovede data.");
    EXPECT_EQ(WorldModelExportError{WorldModelExportError::NoCurrentPerson{}}.description(),
              "Select or create your profile before exporting.");
}

TEST(WorldModelIngestionResponseJson, ReadsTheVerdictsAndRequiresTheCounts) {
    // The second verdict covers two allowances: a null source_event_id reads as absent, and
    // event_id may be left out.
    const auto read = json::decodeText<WorldModelIngestionResponse>(
        R"({"accepted":1,"duplicates":0,"rejected":1,"results":[)"
        R"({"source_event_id":"e1","status":"accepted","event_id":"s1"},{"source_event_id":null,"status":"rejected"}]})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->results.size(), 2u);
    EXPECT_TRUE(read->results[0].isDelivered());
    EXPECT_FALSE(read->results[1].sourceEventID.has_value());
    // The counts alone are not enough; the results list must be there even when every count is
    // zero.
    EXPECT_FALSE(json::decodeText<WorldModelIngestionResponse>(R"({"accepted":0,"duplicates":0,"rejected":0})"));
    // An entry without a status fails the whole response and is not skipped.
    EXPECT_FALSE(json::decodeText<WorldModelIngestionResponse>(
        R"({"accepted":0,"duplicates":0,"rejected":0,"results":[{"source_event_id":"e1"}]})"));
}

TEST(WorldModelExportStateJson, WritesOnlyPresentFieldsAndRequiresTheSwitch) {
    WorldModelExportState state;
    state.isEnabled = true;
    state.pendingRetrySourceEventIDs = {"e2"};
    state.lastSucceededAt = Instant::fromUnixSeconds(std::int64_t{1'772'719'629});
    const Json written = json::encode(state);
    // The literal holds exactly the three fields set above, so a field left unset must not turn up
    // as null.
    EXPECT_EQ(written, Json::parse(R"({"isEnabled":true,"pendingRetrySourceEventIDs":["e2"],)"
                                   R"("lastSucceededAt":"2026-03-05T14:07:09Z"})"));
    EXPECT_EQ(json::decode<WorldModelExportState>(written).value(), state);
    EXPECT_FALSE(json::decodeText<WorldModelExportState>(R"({"pendingRetrySourceEventIDs":[]})"));
    // The retry list is required as well, even when the export is switched off, so an empty list
    // has to be written out.
    EXPECT_FALSE(json::decodeText<WorldModelExportState>(R"({"isEnabled":false})"));
}

}  // namespace world_model_envelope_json_tests
}  // namespace dovede
