/*
 * Turns workspace events into world model envelopes and checks what each one exports, which kinds
 * export nothing, and that typed titles and reasons stay out of the JSON. The table test sends
 * each event through mapped(), which encodes the envelope and removes four payload keys shared by
 * the exported kinds, so a row lists just its own facts. The next test reads those shared keys
 * straight from the envelope, along with the cleaned email and project id. The last one maps a
 * list and checks that order survives when an event in the middle is dropped. Fixed ids, one
 * instant and one actor are shared by all three.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json/JsonCoding.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/worldmodel/WorldModelEnvelopeJson.hpp"
#include "core/projections/worldmodel/DovedeWorldModelEnvelopeMapper.hpp"

namespace dovede {
namespace world_model_envelope_mapper_tests {

using Json = nlohmann::json;
using E = WorkspaceEvent;

// This is 2026-03-05T14:07:09Z, the text the table expects for waiting_since.
const Instant at = Instant::fromUnixSeconds(std::int64_t{1'772'719'629});
const WorkspaceEventID eventID("e1");
const WorkspaceCommandID commandID("c1");
const WorkItemID item("t1");
const Person actor{PersonID("p1"), "Ann", "", std::nullopt};

// Owner and waiting time may be empty, and the envelope then holds null for them. The reason goes
// in exactly as given, blanks included, because the mapper has to judge whether it says anything.
Blocker blocker(BlockerKind kind, std::string reason, std::optional<PersonID> owner, std::optional<Instant> since) {
    Blocker value;
    value.kind = kind;
    value.reason = SharedText(reason);
    value.ownerID = std::move(owner);
    value.waitingSince = since;
    value.title = "A secret title";
    return value;
}

// The envelope's JSON with the common keys taken out of the payload, so each row states
// only what its kind adds.
std::optional<Json> mapped(const WorkspaceEvent& event, std::optional<std::string> project = std::nullopt) {
    // The email has spaces, capitals and a line break around it, as a user might type it. Without
    // a project no project_id enters the payload, which keeps the payload sizes in the table
    // exact.
    const auto envelope = DovedeWorldModelEnvelopeMapper::envelope(event, "Tenant", project, actor, " Ann@Example.COM\n");
    if (!envelope) return std::nullopt;
    Json json = json::encode(*envelope);
    for (const char* key : {"source_table", "source_record_id", "command_id", "actor_source_user_id"}) {
        // Erasing an absent key does nothing, so this helper cannot show that the four keys were
        // there; the test of the common fields does that.
        json["payload"].erase(key);
    }
    return json;
}

TEST(DovedeWorldModelEnvelopeMapper, MapsEachExportedKindToItsTypeSubjectAndFacts) {
    // Two dependencies and one affected person show that ids are exported as lists, in order.
    WorkItem created{.id = item, .title = SharedText("Secret"), .status = WorkStatus::waiting};
    created.dependencyIDs = {WorkItemID("d1"), WorkItemID("d2")};
    created.affectedPersonIDs = {PersonID("p2")};
    // The status is left at its default, which the row below expects as backlog. Its empty lists
    // must be exported as empty arrays, not left out.
    WorkItem bare{.id = item, .title = SharedText("Secret")};
    bare.meetingID = MeetingID("m1");
    struct Case {
        const char* name;
        WorkspaceEvent event;
        const char* expected;  // event type, subject and payload; null for no envelope
    };
    // The target status or the blocker kind picks the event type. A move to complete gives
    // task.completed, one to needsDecision gives task.delayed with a reason code, and one to
    // inMotion gives nothing. A review blocker becomes approval.requested with its own key names,
    // while dependency and decision blockers become blocker.created. Reasons shrink to a flag, and
    // one of only spaces and a line break counts as absent. The challenge row leaves out person p9
    // as well as the reason.
    const std::vector<Case> cases = {
        {"created", E::WorkItemCreated{eventID, commandID, at, created},
         R"({"event_type":"task.created","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "initial_status":"waiting","dependency_ids":["d1","d2"],"downstream_ids":[],
             "affected_person_source_ids":["p2"],"meeting_id":null,"workspace_event_kind":"workItemCreated"}})"},
        {"created with a meeting", E::WorkItemCreated{eventID, commandID, at, bare},
         R"({"event_type":"task.created","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "initial_status":"backlog","dependency_ids":[],"downstream_ids":[],"affected_person_source_ids":[],
             "meeting_id":"m1","workspace_event_kind":"workItemCreated"}})"},
        {"moved to complete", E::ItemMoved{eventID, commandID, at, item, WorkStatus::complete},
         R"({"event_type":"task.completed","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "completed_status":"complete","workspace_event_kind":"itemMoved"}})"},
        {"moved to needs decision", E::ItemMoved{eventID, commandID, at, item, WorkStatus::needsDecision},
         R"({"event_type":"task.delayed","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "delay_status":"needsDecision","delay_reason_code":"needs_decision","workspace_event_kind":"itemMoved"}})"},
        {"moved to in motion", E::ItemMoved{eventID, commandID, at, item, WorkStatus::inMotion}, nullptr},
        {"details to meeting required",
         E::WorkItemDetailsUpdated{eventID, commandID, at, item, "T", "S", WorkStatus::meetingRequired, "R", std::nullopt},
         R"({"event_type":"task.delayed","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "delay_status":"meetingRequired","delay_reason_code":"meeting_required",
             "workspace_event_kind":"workItemDetailsUpdated"}})"},
        {"details to recently unblocked",
         E::WorkItemDetailsUpdated{eventID, commandID, at, item, "T", "S", WorkStatus::recentlyUnblocked, "", std::nullopt},
         nullptr},
        {"review without owner",
         E::BlockerUpdated{eventID, commandID, at, item, blocker(BlockerKind::review, "why", std::nullopt, std::nullopt)},
         R"({"event_type":"approval.requested","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "approval_reason_code":"review","approval_owner_source_user_id":null,"waiting_since":null,
             "blocker_kind":"review","workspace_event_kind":"blockerUpdated"}})"},
        {"dependency with a blank reason",
         E::BlockerUpdated{eventID, commandID, at, item, blocker(BlockerKind::dependency, "  \n", PersonID("p3"), at)},
         R"({"event_type":"blocker.created","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "blocker_kind":"dependency","owner_source_user_id":"p3","waiting_since":"2026-03-05T14:07:09Z",
             "reason_present":false,"workspace_event_kind":"blockerUpdated"}})"},
        {"decision blocker with a reason",
         E::BlockerUpdated{eventID, commandID, at, item, blocker(BlockerKind::decision, "why", std::nullopt, std::nullopt)},
         R"({"event_type":"blocker.created","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "blocker_kind":"decision","owner_source_user_id":null,"waiting_since":null,"reason_present":true,
             "workspace_event_kind":"blockerUpdated"}})"},
        {"blocker cleared", E::BlockerCleared{eventID, commandID, at, item},
         R"({"event_type":"blocker.resolved","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "workspace_event_kind":"blockerCleared"}})"},
        {"decision requested", E::DecisionRequested{eventID, commandID, at, item, "a reason"},
         R"({"event_type":"decision.deferred","subject_type":"task","subject_id":"t1","payload":{"task_id":"t1",
             "reason_present":true,"workspace_event_kind":"decisionRequested"}})"},
        {"assumption challenged",
         E::AssumptionChallenged{eventID, commandID, at, AssumptionID("a1"), ChallengeID("ch1"), ChallengeType::hard,
                                 PersonID("p9"), "the reason"},
         R"({"event_type":"assumption.challenged","subject_type":"assumption","subject_id":"a1","payload":{
             "assumption_id":"a1","challenge_id":"ch1","challenge_type":"hard",
             "workspace_event_kind":"assumptionChallenged"}})"},
        {"person upserted", E::PersonUpserted{eventID, commandID, at, actor}, nullptr},
        {"text updated", E::WorkItemTextUpdated{eventID, commandID, at, item, "T", "S"}, nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto json = mapped(testCase.event);
        // Rows without expected JSON stop here, before the envelope is dereferenced.
        if (!testCase.expected) {
            EXPECT_FALSE(json.has_value());
            continue;
        }
        ASSERT_TRUE(json.has_value());
        const Json expected = Json::parse(testCase.expected);
        // Only the top-level keys a row names are compared, so the tenant or actor need not be
        // repeated in each. The payload is one value and is compared whole, so an additional key
        // inside it fails the row. A top-level key the envelope lacks reads as null here.
        for (const auto& [key, value] : expected.items()) EXPECT_EQ((*json)[key], value) << key;
        // Adds a dump of the whole payload to the failure text when the number of keys differs.
        EXPECT_EQ((*json)["payload"].size(), expected["payload"].size()) << (*json)["payload"].dump();
        // Nothing a person wrote leaves the computer.
        EXPECT_EQ(json->dump().find("Secret"), std::string::npos);
        // Looks for a key ending in reason that holds text. Names such as delay_reason_code and
        // reason_present continue past that word and do not match.
        EXPECT_EQ(json->dump().find("reason\":\""), std::string::npos);
    }
}

// The email is trimmed and lower-cased and the project id is trimmed, but the tenant keeps its
// capital letter. The source event id and the source record id both come from the event's own id.
TEST(DovedeWorldModelEnvelopeMapper, FillsTheCommonFieldsFromTheEventAndTheArguments) {
    const E event = E::BlockerCleared{eventID, commandID, at, item};
    const auto envelope = DovedeWorldModelEnvelopeMapper::envelope(event, "Tenant", "  proj-1 ", actor, " Ann@Example.COM\n");
    // Stops the test if there is no envelope, since every check below reads through it.
    ASSERT_TRUE(envelope.has_value());
    EXPECT_EQ(envelope->tenantID, "Tenant");
    EXPECT_EQ(envelope->actorEmail, "ann@example.com");
    EXPECT_EQ(envelope->actorDisplayName, "Ann");
    EXPECT_EQ(envelope->sourceEventID, "e1");
    EXPECT_EQ(envelope->occurredAt, at);
    EXPECT_EQ(envelope->sourceApp, "dovede");
    EXPECT_EQ(envelope->mappingVersion, "dovede.world_model.v1");
    EXPECT_EQ(envelope->payloadSchemaVersion, 1);
    const auto& payload = envelope->payload;
    EXPECT_EQ(payload.at("source_table"), WorldModelJSONValue::string("dovede.workspace_events"));
    EXPECT_EQ(payload.at("source_record_id"), WorldModelJSONValue::string("e1"));
    EXPECT_EQ(payload.at("command_id"), WorldModelJSONValue::string("c1"));
    EXPECT_EQ(payload.at("actor_source_user_id"), WorldModelJSONValue::string("p1"));
    EXPECT_EQ(payload.at("project_id"), WorldModelJSONValue::string("proj-1"));
    // A project of only blanks counts as none, and its key is left out altogether, unlike
    // meeting_id, which is exported as null when empty.
    const auto blankProject = DovedeWorldModelEnvelopeMapper::envelope(event, "Tenant", " \n", actor, "a@b.c");
    EXPECT_FALSE(blankProject->payload.contains("project_id"));
}

TEST(DovedeWorldModelEnvelopeMapper, MapsAListInOrderKeepingOnlyExportedEvents) {
    // The event without an envelope sits between two that have one, so the result shows both that
    // it is skipped and that its neighbours keep their order.
    const std::vector<WorkspaceEvent> events = {
        E::BlockerCleared{WorkspaceEventID("a"), commandID, at, item},
        E::PersonUpserted{WorkspaceEventID("b"), commandID, at, actor},
        E::ItemMoved{WorkspaceEventID("c"), commandID, at, item, WorkStatus::complete},
    };
    const auto envelopes = DovedeWorldModelEnvelopeMapper::envelopes(events, "t", std::nullopt, actor, "a@b.c");
    // The size has to be right before the list is indexed, so a wrong count ends the test here.
    ASSERT_EQ(envelopes.size(), 2u);
    EXPECT_EQ(envelopes[0].sourceEventID, "a");
    EXPECT_EQ(envelopes[1].sourceEventID, "c");
    EXPECT_TRUE(DovedeWorldModelEnvelopeMapper::envelopes({}, "t", std::nullopt, actor, "a@b.c").empty());
}

}  // namespace world_model_envelope_mapper_tests
}  // namespace dovede
