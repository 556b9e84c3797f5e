/*
 * Checks how a version-1 event log becomes current events when it is loaded. The file is read in
 * two vocabularies, the current one and the version-1 one, and migrate() pairs the two lists,
 * placing blocker events after the events whose version-1 form carried a blocker. The tests follow
 * this from the outside through JSONWorkspaceEventLog, then through blockerEvents() and migrate()
 * directly, and finally compare a long file with a whole-document reading. Loading leaves the file
 * as it was; the next append writes the converted history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelopeJson.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/eventlog/WorkspaceEventLogV1EnvelopeJson.hpp"
#include "core/storage/eventlog/WorkspaceEventLogV1Migration.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace workspace_event_log_v1_migration_tests {

using testing::fixturePath;
using testing::TemporaryFolder;

const char* const fixture = "event-log/workspace-events-v1.json";

// Days count from 1, so day(1, 9) is nine hours after the base and day(4, 12) adds 3 * 86,400 + 12
// * 3,600 = 302,400 seconds, giving 2026-05-04T12:00:00Z.
Instant day(int d, int hour) {
    // 2026-05-01T00:00:00Z
    return Instant::fromUnixSeconds(std::int64_t{1'777'593'600} + (d - 1) * 86'400 + hour * 3600);
}

// One row per event of the converted fixture: its kind, identifier, and for blocker
// events the task and the blocker's title and snippet.
struct Row {
    std::string kind;
    std::string id;
    std::string itemID;
    std::string title;
    std::string snippet;
    friend bool operator==(const Row&, const Row&) = default;
    // Lets a failed comparison print readable rows; the quotes make an empty title or snippet
    // visible.
    friend std::ostream& operator<<(std::ostream& out, const Row& row) {
        return out << row.kind << " " << row.id << " " << row.itemID << " '" << row.title << "' '" << row.snippet
                   << "'";
    }
};

// Keeps the order of the events, since the position of an added event right after its source is
// part of what is checked. Events of other kinds keep only their identifier.
std::vector<Row> rows(const std::vector<WorkspaceEvent>& events) {
    std::vector<Row> out;
    for (const auto& event : events) {
        if (const auto* updated = event.getIf<WorkspaceEvent::BlockerUpdated>()) {
            out.push_back({"blockerUpdated", event.id().rawValue, updated->itemID.rawValue, updated->blocker.title,
                           updated->blocker.snippet});
        } else if (const auto* cleared = event.getIf<WorkspaceEvent::BlockerCleared>()) {
            out.push_back({"blockerCleared", event.id().rawValue, cleared->itemID.rawValue, "", ""});
        } else {
            out.push_back({"other", event.id().rawValue, "", "", ""});
        }
    }
    return out;
}

// The eight events of the fixture become fourteen. An added identifier is built from the source
// event, the action and the item: event.1 carries blockers for two items and so gives
// event.1.v2.updated.work.1 and event.1.v2.updated.work.3, while event.4 gives
// event.4.v2.cleared.work.1.
TEST(WorkspaceEventLogV1Migration, RestoresTheBlockersOfAVersionOneFile) {
    auto events = JSONWorkspaceEventLog(fixturePath(fixture)).loadEvents();
    ASSERT_TRUE(events) << events.error().errorDescription();
    const std::vector<Row> expected = {
        {"other", "event.1", "", "", ""},
        {"blockerUpdated", "event.1.v2.updated.work.1", "work.1", "Draft the brief", "One page for the printer"},
        {"blockerUpdated", "event.1.v2.updated.work.3", "work.3", "Caterer budget", "Three quotes"},
        {"other", "event.2", "", "", ""},
        {"other", "event.3", "", "", ""},
        {"blockerUpdated", "event.3.v2.updated.work.4", "work.4", "Print the flyers", "Proof pending"},
        {"other", "event.4", "", "", ""},
        {"blockerCleared", "event.4.v2.cleared.work.1", "work.1", "", ""},
        {"other", "event.5", "", "", ""},
        {"other", "event.6", "", "", ""},
        {"blockerUpdated", "event.6.v2.updated.work.2", "work.2", "Book the venue", "Two rooms, one stage"},
        {"other", "event.7", "", "", ""},
        {"other", "event.8", "", "", ""},
        {"blockerUpdated", "event.8.v2.updated.work.3", "work.3", "Pick the caterer", "Three quotes"},
    };
    EXPECT_EQ(rows(*events), expected);

    // The added events take their command and time from the event they follow, and every
    // other field of the blocker passes through.
    const auto* first = (*events)[1].getIf<WorkspaceEvent::BlockerUpdated>();
    // Stops before the pointer is used, as getIf gives null when the event is of another kind.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->commandID, WorkspaceCommandID("command.load"));
    EXPECT_EQ(first->at, day(1, 9));
    EXPECT_EQ(first->blocker.kind, BlockerKind::dependency);
    EXPECT_EQ(first->blocker.reason, "Waiting on the logo");
    EXPECT_EQ(first->blocker.ownerID, PersonID("person.ann"));
    // Index 7 is the row after event.4 in the list above. The time and command checked below are
    // those of event.4.
    const auto* cleared = (*events)[7].getIf<WorkspaceEvent::BlockerCleared>();
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->commandID, WorkspaceCommandID("command.details.1"));
    EXPECT_EQ(cleared->at, day(4, 12));

    // Loading again gives the same identifiers, so a later append keeps them.
    EXPECT_EQ(JSONWorkspaceEventLog(fixturePath(fixture)).loadEvents(), events);
}

TEST(WorkspaceEventLogV1Migration, TheNextAppendWritesTheConvertedHistoryInACurrentVersion) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    // Works on a copy, because the append below rewrites the file and the fixture is shared with
    // other tests.
    std::filesystem::copy_file(fixturePath(fixture), path);
    JSONWorkspaceEventLog log(path);
    auto converted = log.loadEvents();
    ASSERT_TRUE(converted);
    // Has to come before the append, which is the step that changes the file.
    EXPECT_EQ(testing::readFile(path), testing::readFile(fixturePath(fixture))) << "loading writes nothing back";

    const WorkspaceEvent next = WorkspaceEvent::ItemMoved{WorkspaceEventID("event.9"), WorkspaceCommandID("command.9"),
                                                          day(6, 9), WorkItemID("work.4"), WorkStatus::inMotion};
    // The append is handed the converted history along with the new event, and the reload below
    // shows that both reach the file.
    ASSERT_TRUE(log.append({next}, *converted));
    auto reloaded = log.loadEvents();
    ASSERT_TRUE(reloaded);
    auto expected = *converted;
    expected.push_back(next);
    // Equality also shows that the blocker events are not added a second time: the file now
    // carries a current version and they are ordinary events in it.
    EXPECT_EQ(*reloaded, expected);
    // The search includes the spaces around the colon, so it depends on the writer's layout as
    // well as on the version number.
    EXPECT_NE(testing::readFile(path).find("\"schemaVersion\" : 4"), std::string::npos);
}

TEST(WorkspaceEventLogV1Migration, ReadsTheVersionOneFormOnlyWhereItMatters) {
    struct Case {
        const char* name;
        const char* event;
        // In the order they are produced, which is compared too.
        std::vector<std::string> addedIDs;
    };
    // A null blocker and a missing one differ: null gives e.v2.cleared.w, a missing key gives
    // nothing. The restore lists b, x and a; x has no blocker and is skipped, and b stays ahead of
    // a because the order is that of the items, not alphabetical. In the last case the unreadable
    // details payload comes first in the text, yet the created item is the one that is read.
    const std::vector<Case> cases = {
        {"details with a null blocker clear it",
         R"({"workItemDetailsUpdated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","title":"T","summary":"S","blocker":null}})",
         {"e.v2.cleared.w"}},
        {"details without the key leave it",
         R"({"workItemDetailsUpdated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","title":"T","summary":"S"}})",
         {}},
        {"another kind adds nothing", R"({"itemMoved":{"id":"e"}})", {}},
        {"a restore adds one per blocked item, in order",
         R"({"workItemsRestored":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","items":[
            {"id":"b","title":"","summary":"","blocker":{"kind":"review","reason":"r"}},
            {"id":"x","title":"","summary":""},
            {"id":"a","title":"","summary":"","blocker":{"kind":"review","reason":"r"}}]}})",
         {"e.v2.updated.b", "e.v2.updated.a"}},
        {"the first known key in table order decides",
         R"({"workItemDetailsUpdated":{"nothing":"readable"},"workItemCreated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z",
            "item":{"id":"w","title":"","summary":"","blocker":{"kind":"meeting","reason":"r"}}}})",
         {"e.v2.updated.w"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Decodes one event on its own, so these cases need no envelope and no current reading to
        // pair with.
        auto legacy = json::decodeText<WorkspaceEventV1>(c.event);
        ASSERT_TRUE(legacy) << legacy.error().message();
        std::vector<std::string> ids;
        for (const auto& event : WorkspaceEventLogV1Migration::blockerEvents(*legacy)) ids.push_back(event.id().rawValue);
        EXPECT_EQ(ids, c.addedIDs);
    }
}

// One event against two version-1 events cannot be paired, so the list comes back unchanged. With
// one of each, the created item's blocker adds an event and the size becomes 1 + 1 = 2, although
// the two paired events are of different kinds.
TEST(WorkspaceEventLogV1Migration, ListsThatCannotBePairedAreLeftAlone) {
    const std::vector<WorkspaceEvent> events = {WorkspaceEvent::BlockerCleared{
        WorkspaceEventID("e"), WorkspaceCommandID("c"), Instant{}, WorkItemID("w")}};
    const WorkspaceEventV1 loaded{WorkspaceEventV1::WorkItemCreatedPayload{
        WorkspaceEventID("e"), WorkspaceCommandID("c"), Instant{},
        {WorkItemID("w"), "T", "S", Blocker{.kind = BlockerKind::review, .reason = "r"}}}};
    EXPECT_EQ(WorkspaceEventLogV1Migration::migrate(events, {loaded, loaded}), events);
    EXPECT_EQ(WorkspaceEventLogV1Migration::migrate(events, {loaded}).size(), 2u);
    EXPECT_TRUE(WorkspaceEventLogV1Migration::migrate({}, {}).empty());
}

// The conversion reads the file an event at a time; what it gives is what reading the
// whole document in both vocabularies and pairing the lists gave, for a long history of
// every kind of version-1 event, and for one whose version-1 reading fails, the sentence.
TEST(WorkspaceEventLogV1Migration, ALongFileConvertsAsTheWholeDocumentDid) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    auto document = json::parse(testing::readFile(fixturePath(fixture)));
    ASSERT_TRUE(document);
    json::Json events = json::Json::array();
    // Makes 300 * 8 = 2,400 events. The copy number goes onto each identifier, so event.1 becomes
    // event.1.0 up to event.1.299 and the copies stay distinct.
    for (int copy = 0; copy < 300; ++copy) {
        // Taken by value, so changing the identifier leaves the document's own event as it was for
        // the next copy.
        for (json::Json event : (*document)["events"]) {
            for (auto& [kind, payload] : event.items()) payload["id"] = payload["id"].get<std::string>() + "." + std::to_string(copy);
            events.push_back(std::move(event));
        }
    }
    (*document)["events"] = std::move(events);
    // The reference answer. The current vocabulary is read first, so its error is the one given if
    // both readings fail; migrate() runs only when both lists are there.
    const auto wholeReading = [&](const std::string& text) -> std::expected<std::vector<WorkspaceEvent>, std::string> {
        auto current = json::decodeText<WorkspaceEventLogEnvelope>(text);
        if (!current) return std::unexpected(current.error().message());
        auto legacy = json::decodeText<WorkspaceEventLogV1Envelope>(text);
        if (!legacy) return std::unexpected(legacy.error().message());
        return WorkspaceEventLogV1Migration::migrate(current->events, legacy->events);
    };

    const std::string text = document->dump();
    testing::writeFile(path, text);
    const auto expected = wholeReading(text);
    ASSERT_TRUE(expected) << expected.error();
    // Makes sure the conversion added events, as otherwise the comparison below would say nothing
    // about blockers.
    ASSERT_GT(expected->size(), (*document)["events"].size());
    EXPECT_EQ(JSONWorkspaceEventLog(path).loadEvents(), *expected);

    // The last event's blocker unreadable in the version-1 vocabulary alone.
    (*document)["events"].push_back(json::Json::parse(R"({"workItemDetailsUpdated":{"id":"e","commandID":"c",
        "at":"2026-05-22T12:00:00Z","itemID":"w","title":"T","summary":"S","status":"inMotion","suggestedRecovery":"",
        "blocker":{"kind":"unknown-kind","reason":"r"}}})"));
    const std::string broken = document->dump();
    testing::writeFile(path, broken);
    // The reference reading is refused with a sentence, and the loaded error must carry that same
    // sentence inside a corrupt-file error.
    const auto refused = wholeReading(broken);
    ASSERT_FALSE(refused);
    auto loaded = JSONWorkspaceEventLog(path).loadEvents();
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), WorkspaceEventLogError::corruptFile(refused.error()));
}

TEST(WorkspaceEventLogV1Migration, AVersionOneReadingThatFailsMakesTheFileCorrupt) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    // The current reader ignores the details edit's "blocker"; only the version-1 reading
    // meets the unreadable blocker kind.
    testing::writeFile(path, R"({"schemaVersion":1,"events":[
      {"workItemDetailsUpdated":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","title":"T",
        "summary":"S","status":"inMotion","suggestedRecovery":"","blocker":{"kind":"unknown-kind","reason":"r"}}}]})");
    auto loaded = JSONWorkspaceEventLog(path).loadEvents();
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(std::holds_alternative<WorkspaceEventLogError::CorruptFile>(loaded.error().value))
        << loaded.error().errorDescription();

    // The same version with no events loads as an empty list, so it is the content above that
    // makes the file corrupt and not its version.
    testing::writeFile(path, R"({"schemaVersion":1,"events":[]})");
    EXPECT_EQ(JSONWorkspaceEventLog(path).loadEvents(), std::vector<WorkspaceEvent>{});
}

}  // namespace workspace_event_log_v1_migration_tests
}  // namespace dovede
