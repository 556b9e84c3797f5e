/*
 * Sends texts at their bound, one past it and with forbidden characters to the development server,
 * and checks both the verdict and the exact sentence of a refusal. A table of fields says how to
 * build a command around a text and which sentence to expect, and two tests cross that table with
 * two roads: a command appended to the project, and a history that the local reducer plays first
 * and then uploads as events. BoundsServer holds the server, account and project that the cases of
 * one test share. The ingest tests build envelopes by hand instead, and the last test edits the
 * stored log while the server is stopped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Uuid.hpp"
#include "support/AgentServerHarness.hpp"
#include "support/DevServerHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/StoredEnvelopeEdit.hpp"

// How long the texts of blockers, suggestions, assumptions and meetings the development
// server takes, over HTTP against the server in this process: on each road that writes one
// (a command, an uploaded history, the world-model ingest), a short text of 1,000 characters
// and a long one of 65,536 bytes are taken and one more is refused with a sentence naming
// the field; a history stored with longer text still loads.
namespace dovede {
namespace written_text_bounds_server_tests {

using json = nlohmann::json;
using Answer = testing::DevServerAnswer;
using C = WorkspaceCommand;

// Whole pieces are joined, so a character of several bytes is not cut; the result has piece.size()
// * times bytes, and none when times is 0.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t index = 0; index < times; ++index) out += piece;
    return out;
}

// Each call gives a new random id, so no command here passes for a repeat of an earlier one.
WorkspaceCommandID newCommandID() { return WorkspaceCommandID(UUID::random().lowercaseString()); }

// What a command under test writes into: a task and an open assumption of its own.
struct Scene {
    WorkItemID item;
    AssumptionID assumption;
};

// One row of the table. The builder puts the text under test into a single field and keeps the
// others short or empty, so that a refusal can be laid to that field alone.
struct Field {
    std::string name;
    std::function<WorkspaceCommand(const Scene&, const std::string& text)> command;
    // Chooses which of the two bounds atTheBound and oneMore build for.
    bool isLong = false;
    // The refusal of a text one past the bound.
    std::string sentence;
    // The refusal in an uploaded history, where the events hold the field otherwise (a
    // blocker's what and who make its reason); the same when empty.
    std::string uploaded = {};
    // Only a challenged assumption can be escalated.
    bool challenged = false;
};

// Every command field of a teammate's text beyond a task's title and summary.
std::vector<Field> fields() {
    // Sentences shared by several rows: the server names the field that is written, whichever
    // command carries it.
    const std::string recovery = "A task's suggested recovery can hold at most 1,000 characters.";
    const std::string reason = "A blocker's reason can hold at most 1,000 characters.";
    const std::string note = "A note on an assumption can hold at most 1,000 characters.";
    // A row may stop after its sentence; the members left out keep their defaults, so the upload
    // is refused with the same sentence and the assumption is not challenged.
    return {
        {"createWorkItem's suggested recovery",
         [](const Scene&, const std::string& text) {
             // This command makes a task of its own, so the scene goes unused.
             return C::CreateWorkItem{newCommandID(), "Task", "", WorkStatus::backlog, text};
         },
         false, recovery},
        {"updateSuggestedRecovery",
         [](const Scene& s, const std::string& text) { return C::UpdateSuggestedRecovery{newCommandID(), s.item, text}; },
         false, recovery},
        {"updateWorkItemDetails' suggested recovery",
         [](const Scene& s, const std::string& text) {
             return C::UpdateWorkItemDetails{newCommandID(), s.item, "Task", "", WorkStatus::inMotion, text};
         },
         false, recovery},
        {"markDecisionNeeded",
         [](const Scene& s, const std::string& text) { return C::MarkDecisionNeeded{newCommandID(), s.item, text}; },
         false, reason},
        {"updateBlocker",
         [](const Scene& s, const std::string& text) {
             return C::UpdateBlocker{newCommandID(), s.item, BlockerKind::dependency, text, std::nullopt};
         },
         false, reason},
        {"createWorkItemWithBlocker",
         [](const Scene&, const std::string& text) {
             return C::CreateWorkItemWithBlocker{newCommandID(), "Task", "", WorkStatus::blocked, "",
                                                 BlockerKind::dependency, text, std::nullopt};
         },
         false, reason},
        {"updateBlockerFields' what",
         [](const Scene& s, const std::string& text) {
             // No who is given beside it: in an upload the what becomes part of the reason, and a
             // what of 1,000 characters must still fit the reason's own 1,000.
             return C::UpdateBlockerFields{newCommandID(), s.item, BlockerKind::decision, std::nullopt, text};
         },
         false, "What a blocker waits for can hold at most 1,000 characters.", reason},
        {"updateBlockerFields' who",
         [](const Scene& s, const std::string& text) {
             // The what stays empty so that the reason in an upload does not outgrow its bound.
             // The control character test finds this row by its name, so a new name must be given
             // in both places.
             return C::UpdateBlockerFields{newCommandID(), s.item, BlockerKind::review, BlockerWho::text(text), ""};
         },
         false, "The person a blocker waits on can hold at most 1,000 characters.", reason},
        {"an assumption's title",
         [](const Scene&, const std::string& text) {
             return C::CreateAssumption{newCommandID(), text, "", std::nullopt, {}, std::nullopt, {}, std::nullopt};
         },
         false, "An assumption's title can hold at most 1,000 characters."},
        {"an assumption's description",
         [](const Scene&, const std::string& text) {
             // The title stays short because it has the smaller bound; a long text there would be
             // refused for the wrong field.
             return C::CreateAssumption{newCommandID(), "Assumed", text, std::nullopt, {}, std::nullopt, {}, std::nullopt};
         },
         true, "An assumption's description can hold at most 65,536 bytes of text."},
        {"a comment",
         [](const Scene& s, const std::string& text) {
             return C::CommentOnAssumption{newCommandID(), s.assumption, std::nullopt, text};
         },
         false, "A comment can hold at most 1,000 characters."},
        {"a challenge's reason",
         [](const Scene& s, const std::string& text) {
             return C::ChallengeAssumption{newCommandID(), s.assumption, ChallengeType::coordination, std::nullopt, text};
         },
         false, "A challenge's reason can hold at most 1,000 characters."},
        {"an escalation's note",
         [](const Scene& s, const std::string& text) {
             // The empty string after the note keeps the uploaded sentence at its default; it
             // stands there only so that the row can reach the last member and ask for a
             // challenged assumption.
             return C::EscalateAssumption{newCommandID(), s.assumption, std::nullopt, text};
         },
         false, note, "", true},
        {"a resolution's note",
         [](const Scene& s, const std::string& text) {
             return C::ResolveAssumption{newCommandID(), s.assumption, std::nullopt, AssumptionResolutionOutcome::kept,
                                         text};
         },
         false, note},
        {"a meeting's title",
         [](const Scene&, const std::string& text) {
             return C::UpsertMeeting{newCommandID(), std::nullopt, text, MeetingMomentumEffect::neutral, {},
                                     Instant::fromUnixSeconds(std::int64_t{1'700'000'000}), 30, ""};
         },
         false, "A meeting's title can hold at most 1,000 characters."},
        {"a meeting's summary",
         [](const Scene&, const std::string& text) {
             // The short title leaves the summary as the one field that can pass its bound.
             return C::UpsertMeeting{newCommandID(), std::nullopt, "Planning", MeetingMomentumEffect::neutral, {},
                                     Instant::fromUnixSeconds(std::int64_t{1'700'000'000}), 30, text};
         },
         true, "A meeting's summary can hold at most 65,536 bytes of text."},
    };
}

// A short text counts characters (two bytes each here), a long one bytes.
std::string atTheBound(bool isLong) { return isLong ? repeated("\u00E9", 32'768) : repeated("\u00E9", 1'000); }
// The long text is 65,536 + 1 = 65,537 bytes. The short one is 1,001 characters in 1,001 bytes,
// fewer than the 2,000 bytes of the short text that is taken, so a server counting bytes could not
// pass both cases.
std::string oneMore(bool isLong) { return isLong ? repeated("\u00E9", 32'768) + "a" : repeated("a", 1'001); }


// The members are built from top to bottom and each needs an earlier one: the steps use the
// server's caller, the account comes from the steps and the project from the account. Keep that
// order.
struct BoundsServer {
    testing::InProcessDevServer server{[](devserver::DevServerOptions& options) { options.testFaults = true; }};
    testing::AgentServerSteps steps{server.caller};
    testing::AgentAccount ann = steps.account("ann@example.com");
    testing::AgentProject project = steps.project(ann);

    // Hands back the server's answer as it is, so a refusal can be examined. The latest sequence
    // is asked for before every append, because earlier cases have already lengthened the
    // project's log.
    Answer append(const WorkspaceCommand& command) {
        return steps.call(ann, "POST", project.path() + "/events",
                          json{{"base_sequence", steps.latestSequence(ann, project)},
                               {"command", ::dovede::json::Codec<WorkspaceCommand>::encode(command)}});
    }
    // For the commands that prepare a case and must succeed: a refusal throws here instead of
    // being mistaken for the outcome under test.
    json appended(const WorkspaceCommand& command) {
        const Answer made = append(command);
        if (made.status != 200) throw std::runtime_error("append failed: " + made.text);
        // The last of the batch: a writer's person may come first.
        return made.body["events"].back()["payload"];
    }
    // A task and an assumption of the project, made with short texts.
    Scene scene(bool challenged) {
        // Both are made afresh at each call, so a case does not depend on what an earlier one did
        // to its task or assumption.
        const json task = appended(C::CreateWorkItem{newCommandID(), "Seed", "seed", WorkStatus::backlog, ""});
        const json assumed = appended(
            C::CreateAssumption{newCommandID(), "Seed", "seed", std::nullopt, {}, std::nullopt, {}, std::nullopt});
        // The ids are read from the events in the server's answers, since the commands do not
        // carry them.
        const Scene made{WorkItemID(task["workItemCreated"]["item"]["id"].get<std::string>()),
                         AssumptionID(assumed["assumptionCreated"]["assumption"]["id"].get<std::string>())};
        if (challenged) appended(challenge(made.assumption));
        return made;
    }
    // Touches no server, so that scene() can append it and share() can apply it to the local
    // snapshot.
    static WorkspaceCommand challenge(const AssumptionID& assumption) {
        return C::ChallengeAssumption{newCommandID(), assumption, ChallengeType::soft, std::nullopt, "Why?"};
    }

    // A local history making a task and an assumption and then giving `command`, as the
    // client uploads it when it shares the project.
    Answer share(const std::function<WorkspaceCommand(const Scene&)>& command, bool challenged) {
        // Starts empty and takes in each command's events before the next command is validated, so
        // the command under test finds the task and the assumption already there.
        WorkspaceSnapshot snapshot;
        UUIDWorkspaceIDGenerator ids;
        json uploaded = json::array();
        const auto apply = [&](const WorkspaceCommand& given) {
            // The fixed time gives every event of the history the same moment; the ids come from
            // the generator.
            const auto context = WorkspaceReducer::mintedContext(
                given, snapshot, Instant::fromUnixSeconds(std::int64_t{1'700'000'000}), ids);
            // A text past its bound has to get through this local validation for the server to be
            // the one that refuses it. If it does not, the throw ends the test rather than passing
            // for a refusal.
            auto events = WorkspaceReducer::validateBase(given, snapshot, context);
            if (!events) throw std::runtime_error("the local history does not validate: " + events.error().errorDescription());
            for (const auto& event : *events) {
                // Events are applied and collected in one pass, so the upload lists them in the
                // order in which they built the snapshot.
                WorkspaceReducer::reduce(snapshot, event);
                uploaded.push_back({{"event_id", event.id().rawValue},
                                    {"command_id", event.commandID().rawValue},
                                    {"payload", ::dovede::json::Codec<WorkspaceEvent>::encode(event)}});
            }
        };
        apply(C::CreateWorkItem{newCommandID(), "Seed", "seed", WorkStatus::backlog, ""});
        apply(C::CreateAssumption{newCommandID(), "Seed", "seed", std::nullopt, {}, std::nullopt, {}, std::nullopt});
        // Read before the command under test runs: the maps now hold just the seeds, while a
        // command such as CreateAssumption would add a second entry and begin() might then give
        // that one.
        const Scene made{snapshot.workItems.begin()->first, snapshot.assumptions.begin()->first};
        if (challenged) apply(challenge(made.assumption));
        apply(command(made));
        // A new client project id goes with every upload, so each is a project of its own and not
        // a repeat of the last.
        return steps.call(ann, "POST", "/api/v1/workspaces/share-local-project",
                          json{{"workspace_name", "Copy"},
                               {"board_mode", "personal"},
                               {"project", {{"client_project_id", UUID::random().lowercaseString()}, {"name", "Copy"}}},
                               {"events", uploaded}});
    }

    // A full envelope with short texts, into which a test then writes the one text it is about.
    // The tenant and the actor carry the address ann signed up with. Each envelope needs its own
    // source event id, or the ingest could take it for one it already holds.
    json envelope(const std::string& sourceEventID) const {
        return {{"tenant_id", "ann@example.com"}, {"source_app", "dovede"}, {"source_event_id", sourceEventID},
                {"actor_source_user_id", "person.1"}, {"actor_email", "ann@example.com"},
                {"subject_type", "task"}, {"subject_id", "work.1"}, {"event_type", "task_created"},
                {"payload_schema_version", 1}, {"mapping_version", "1"},
                {"occurred_at", "2026-03-05T14:07:09Z"}, {"payload", json::object()}};
    }
};

// What a road made of the text: taken, or refused with this sentence.
struct Outcome {
    // Starts as a refusal; the sentence is empty when the text was taken.
    bool taken = false;
    std::string sentence;
};

Outcome ofRoute(const Answer& answer) {
    if (answer.status == 200) return {true, ""};
    // Any refusal other than 422 counts as a failure. EXPECT is used because ASSERT works only in
    // functions that return void, and the printed answer is cut to 300 characters.
    EXPECT_EQ(answer.status, 422) << answer.text.substr(0, 300);
    return {false, answer.body["detail"]["message"].get<std::string>()};
}

// Sixteen fields on two roads, with two texts each, make 64 sends to one server and one project.
TEST(WrittenTextBoundsServer, EveryFieldOnEveryRoadTakesItsBoundAndRefusesOneMore) {
    BoundsServer s;
    struct Road {
        std::string name;
        std::function<Outcome(const Field&, const std::string& text)> send;
        // Tells the checks below which of a field's two sentences applies.
        bool uploads = false;
    };
    const std::vector<Road> roads = {
        {"a command",
         [&](const Field& field, const std::string& text) {
             // A new scene for each text: the text at the bound is taken and changes its
             // assumption, for instance by resolving it, and the longer text must not be refused
             // because of that.
             const Scene scene = s.scene(field.challenged);
             return ofRoute(s.append(field.command(scene, text)));
         }},
        {"an uploaded local history",
         [&](const Field& field, const std::string& text) {
             // The inner function holds the text by reference, which is enough because share()
             // calls it before it returns.
             return ofRoute(s.share([&](const Scene& scene) { return field.command(scene, text); }, field.challenged));
         },
         true},
    };
    for (const auto& road : roads) {
        for (const auto& field : fields()) {
            SCOPED_TRACE(road.name + ": " + field.name);
            const Outcome taken = road.send(field, atTheBound(field.isLong));
            EXPECT_TRUE(taken.taken) << taken.sentence;
            const Outcome refused = road.send(field, oneMore(field.isLong));
            EXPECT_FALSE(refused.taken);
            // For a blocker's what, the command is refused with the sentence about what a blocker
            // waits for and the upload with the one about its reason. A comment has no uploaded
            // sentence, so both roads give the same one.
            EXPECT_EQ(refused.sentence, road.uploads && !field.uploaded.empty() ? field.uploaded : field.sentence);
        }
    }
}

// The field at the head of its sentences ("A comment"), read from its bound's sentence.
std::string fieldName(const std::string& sentence) { return sentence.substr(0, sentence.find(" can hold")); }

// No teammate's text holds a terminal escape, NUL, another control character or a
// direction override on any road: each is refused with a sentence naming the field. Line
// breaks and tabs stay in a text of many lines; the name of the person a blocker waits on
// is one line.
TEST(WrittenTextBoundsServer, EveryFieldOnEveryRoadRefusesControlCharacters) {
    BoundsServer s;
    struct Road {
        std::string name;
        std::function<Outcome(const Field&, const std::string& text)> send;
        bool uploads = false;
    };
    const std::vector<Road> roads = {
        {"a command",
         [&](const Field& field, const std::string& text) {
             return ofRoute(s.append(field.command(s.scene(field.challenged), text)));
         }},
        {"an uploaded local history",
         [&](const Field& field, const std::string& text) {
             return ofRoute(s.share([&](const Scene& scene) { return field.command(scene, text); }, field.challenged));
         },
         true},
    };
    // A copy, so that the two task fields added below stay out of the test of the bounds.
    std::vector<Field> all = fields();
    // The sentence serves only for its head here: fieldName cuts it to "A task's title", and no
    // text of this test comes near a bound.
    all.push_back({"a task's title",
                   [](const Scene&, const std::string& text) {
                       return C::CreateWorkItem{newCommandID(), text, "", WorkStatus::backlog, ""};
                   },
                   false, "A task's title can hold at most 1,000 characters."});
    all.push_back({"a task's summary",
                   [](const Scene& scene, const std::string& text) {
                       return C::UpdateWorkItemText{newCommandID(), scene.item, "Task", text};
                   },
                   true, "A task's summary can hold at most 65,536 bytes of text."});
    // Seven texts, each sent for every field on both roads. The visible words around the control
    // characters are harmless, so the characters alone must cause the refusal.
    const std::vector<std::pair<const char*, std::string>> controls = {
        {"a terminal escape", "Done\x1b[2J\x1b]0;owned\x07"},
        {"NUL", std::string("Done\0later", 10)},
        {"a C1 control", "Done\u0085later"},
        {"DEL", "Done\x7flater"},
        {"a right-to-left override", "Done \u202Eevorppa"},
        {"an embedding", "Done \u202Blater\u202C"},
        {"an isolate", "Done \u2067later\u2069"},
    };
    // Holds a bare line feed, a carriage return with a line feed, and a tab, so one send covers
    // all three.
    const std::string lines = "First line\nSecond line\r\n\tindented";
    for (const auto& road : roads) {
        for (const auto& field : all) {
            // The same choice of sentence as in the test of the bounds, because an upload's
            // refusal names the field as the events hold it.
            const std::string shown = road.uploads && !field.uploaded.empty() ? field.uploaded : field.sentence;
            // An uploaded who is kept only inside its blocker's reason, a text of many lines.
            const bool oneLine = field.name == "updateBlockerFields' who" && !road.uploads;
            // For a comment this gives "A comment cannot contain control characters or ...". For
            // the who sent as a command it starts "The person a blocker waits on cannot contain
            // line breaks, tabs, ...", as that field refuses those too.
            const std::string cannot =
                fieldName(shown) + (oneLine ? " cannot contain line breaks, tabs, control characters or characters "
                                              "that change the direction of text."
                                            : " cannot contain control characters or characters that change the "
                                              "direction of text.");
            for (const auto& [name, text] : controls) {
                SCOPED_TRACE(road.name + ": " + field.name + ": " + name);
                const Outcome refused = road.send(field, text);
                EXPECT_FALSE(refused.taken);
                EXPECT_EQ(refused.sentence, cannot);
            }
            SCOPED_TRACE(road.name + ": " + field.name + ": lines and a tab");
            const Outcome broken = road.send(field, lines);
            // The same text is taken by every field of many lines and refused by the one-line who.
            EXPECT_EQ(broken.taken, !oneLine) << broken.sentence;
            if (oneLine) {
                EXPECT_EQ(broken.sentence, cannot);
            }
        }
    }
}

// The ingest keeps identifiers, kinds and times: each of its texts is short, and a member
// named as a long text is may be as long as one, wherever it stands in the envelope.
TEST(WrittenTextBoundsServer, TheWorldModelIngestHoldsEachTextOfAnEnvelopeToItsBound) {
    BoundsServer s;
    struct Case {
        std::string name;
        // Writes the text into its place in an otherwise valid envelope.
        std::function<void(json&, const std::string&)> place;
        bool isLong = false;
        // Where the refusal must say the text stands: members are joined by dots and list
        // positions counted from 0.
        std::string path;
    };
    const std::vector<Case> cases = {
        {"a title in the payload", [](json& e, const std::string& text) { e["payload"]["title"] = text; }, false,
         "payload.title"},
        {"a subject's id", [](json& e, const std::string& text) { e["subject_id"] = text; }, false, "subject_id"},
        {"a note in a list", [](json& e, const std::string& text) { e["payload"]["notes"] = json::array({"a", text}); },
         false, "payload.notes[1]"},
        {"a summary in the payload", [](json& e, const std::string& text) { e["payload"]["summary"] = text; }, true,
         "payload.summary"},
        {"a description deeper in", [](json& e, const std::string& text) {
             // The text sits in a list under the description, and the long bound still applies: a
             // list's entries are held to the bound of the member that names the list.
             e["payload"]["task"] = {{"description", json::array({text})}};
         },
         true, "payload.task.description[0]"},
    };
    // Numbers the envelopes across the cases, event.1 to event.10, so the server sees none of them
    // twice.
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json taken = s.envelope("event." + std::to_string(++sent));
        c.place(taken, atTheBound(c.isLong));
        json refused = s.envelope("event." + std::to_string(++sent));
        c.place(refused, oneMore(c.isLong));
        // Both go in one request, which must still answer 200: the verdict is given for each
        // envelope, and the refused one does not take its neighbour with it.
        const Answer answer = s.steps.call(s.ann, "POST", "/world-model/ingest/dovede", json::array({taken, refused}));
        ASSERT_EQ(answer.status, 200) << answer.text.substr(0, 300);
        EXPECT_EQ(answer.body["accepted"], 1);
        EXPECT_EQ(answer.body["results"][0]["status"], "accepted");
        EXPECT_EQ(answer.body["results"][1]["status"], "rejected");
        // Results stand in the order of the envelopes sent, so entry 1 belongs to the longer text.
        // For the list the reason reads: "payload.notes[1]" can hold at most 1,000 characters.
        EXPECT_EQ(answer.body["results"][1]["reason"],
                  "\"" + c.path + "\" can hold " +
                      (c.isLong ? std::string("at most 65,536 bytes of text.") : std::string("at most 1,000 characters.")));
    }
}

// Nor does the ingest keep a control character in any text of an envelope; line breaks and
// tabs stay.
TEST(WrittenTextBoundsServer, TheWorldModelIngestRefusesControlCharacters) {
    BoundsServer s;
    json taken = s.envelope("event.lines");
    // The one envelope of the three that must be taken.
    taken["payload"]["title"] = "First line\nSecond line\t.";
    json escaped = s.envelope("event.escape");
    // This control stands deep in a list and the next one in a member at the top, so both depths
    // are covered.
    escaped["payload"]["notes"] = json::array({"a", "Done\x1b[2J"});
    json overridden = s.envelope("event.override");
    // The escape takes exactly four hex digits, so the 1 after it is an ordinary character of the
    // id.
    overridden["subject_id"] = "work.\u202E1";
    const Answer answer =
        s.steps.call(s.ann, "POST", "/world-model/ingest/dovede", json::array({taken, escaped, overridden}));
    ASSERT_EQ(answer.status, 200) << answer.text.substr(0, 300);
    // One of three: the two refusals leave the first envelope accepted.
    EXPECT_EQ(answer.body["accepted"], 1);
    EXPECT_EQ(answer.body["results"][0]["status"], "accepted");
    const std::string cannot = " cannot contain control characters or characters that change the direction of text.";
    EXPECT_EQ(answer.body["results"][1]["reason"], "\"payload.notes[1]\"" + cannot);
    EXPECT_EQ(answer.body["results"][2]["reason"], "\"subject_id\"" + cannot);
}

// A project whose stored log already holds a longer comment (kept before the bound) still
// loads when the server starts, and its assumption can still be commented on.
TEST(WrittenTextBoundsServer, AStoredHistoryWithALongerCommentStillLoads) {
    BoundsServer s;
    const Scene scene = s.scene(false);
    // The wording is used once in this project, which lets the replacement below find this comment
    // and nothing else.
    s.appended(C::CommentOnAssumption{newCommandID(), scene.assumption, std::nullopt, "seed comment"});
    // The server has to be stopped before its stored events are edited; the folder stays, and the
    // restart reads it again.
    s.server.server.reset();
    // Longer than both bounds, 1,000 characters and 65,536 bytes. Plain letters need no escaping
    // when they are put straight into the stored JSON.
    const std::string longer = repeated("x", 70'000);
    // Exactly one replacement shows that the edit reached the stored comment; with none, the
    // server would load an ordinary history.
    EXPECT_EQ(testing::replaceInStoredEvents(s.server.folder.path(), "\"comment\":\"seed comment\"",
                                             "\"comment\":\"" + longer + "\""),
              1);

    s.server.restart();
    const Answer listed = s.steps.call(s.ann, "GET", s.project.path() + "/events?after_sequence=0");
    ASSERT_EQ(listed.status, 200) << listed.text.substr(0, 300);
    // The comment was the last event appended, so it is at the end of the list, and it must come
    // back whole rather than cut to the bound.
    EXPECT_EQ(listed.body.back()["payload"]["assumptionCommented"]["comment"], longer);
    // The short comment goes through the normal append, with its bound in force, on top of the
    // history that holds the longer one.
    EXPECT_EQ(s.append(C::CommentOnAssumption{newCommandID(), scene.assumption, std::nullopt, "Next"}).status, 200);
}

}  // namespace written_text_bounds_server_tests
}  // namespace dovede
