// The momentum documents: what each carries from the models, which keys an absent value
// leaves out, what fails to read, and where the team-pressure figures come from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/models/momentum/MomentumPressureWireProjectionJson.hpp"
#include "core/models/momentum/MomentumTabBadgeCopy.hpp"
#include "core/models/momentum/MomentumWireProjectionJson.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/projections/momentum/MomentumWireProjectionFactory.hpp"
#include "support/MomentumHistoryBuilder.hpp"

namespace dovede {
namespace momentum_wire_projection_tests {

namespace Wire = MomentumWireProjectionFactory;
using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;
using Json = nlohmann::json;

const TimeZone utc = TimeZone::utc();

// One task for each outcome the document must show: stuck is held by a review blocker and has free
// downstream of it, free keeps moving, done is completed on day 8, and loose waits with no one
// assigned. The person "me" is tied to none of them, so a view for that person has nothing waiting
// on them.
MomentumHistoryBuilder project() {
    MomentumHistoryBuilder history;
    history.person("ana", "Ana", day(0)).person("me", "Me", day(0));
    history.create("stuck", day(4), WorkStatus::inMotion, "Launch plan", {}, {WorkItemID("free")});
    history.block("stuck", day(6), BlockerKind::review, "ana", day(6));
    history.create("free", day(4), WorkStatus::inMotion, "Budget");
    history.create("done", day(4), WorkStatus::inMotion, "Notes").move("done", day(8), WorkStatus::complete);
    history.create("loose", day(4), WorkStatus::waiting, "Loose end");
    return history;
}

TEST(MomentumWireProjectionTest, TheDocumentCarriesTheModelsWording) {
    const auto snapshot = project().snapshot();
    const auto wire = Wire::wireProjection(snapshot, MomentumTimeRange::sevenDays, std::nullopt, utc, PersonID("me"));
    // Leaving out the analysis time must equal passing momentumAnalysisDate for the same snapshot,
    // so both calls have to give the same document.
    EXPECT_EQ(wire, Wire::wireProjection(snapshot, MomentumTimeRange::sevenDays, momentumAnalysisDate(snapshot), utc,
                                         PersonID("me")));
    // The two are stuck, through its blocker, and loose, through its waiting status; done is
    // complete and free is moving.
    EXPECT_EQ(wire.headlineEmphasis, "Two tasks are stuck.");
    EXPECT_FALSE(wire.hasWaitingOnYou);
    // The badge is checked against the local estimate instead of a fixed number, so the two have
    // to be worked out for the same instant and the same viewer.
    const auto local = MomentumAnalyticsProjectionFactory::localMomentum(snapshot, momentumAnalysisDate(snapshot), utc,
                                                                         PersonID("me"));
    EXPECT_EQ(wire.badges.tasksBlockingYou, static_cast<std::int64_t>(local.tasksBlockingYou.size()));

    const Json json = json::Codec<MomentumWireProjection>::encode(wire);
    EXPECT_EQ(json["range"], "sevenDays");
    // An optional value that is absent leaves its key out, while a list with no entries must still
    // be written as an array.
    EXPECT_FALSE(json.contains("collapsedRowsLabel"));
    EXPECT_TRUE(json["waitingOnYouRows"].is_array());
    // Rows are looked up by id, so these checks do not depend on the order of the flow rows.
    std::map<std::string, Json> rows;
    for (const auto& row : json["flowRows"]) rows[row["id"]] = row;
    EXPECT_EQ(rows["stuck"]["terminalState"], "stalled");
    EXPECT_EQ(rows["stuck"]["downstreamLabel"], "blocks 1 task");
    EXPECT_TRUE(rows["stuck"].contains("stallAnnotation"));
    // The blocker was not released, so the row explains the stall but has no release note.
    EXPECT_FALSE(rows["stuck"].contains("stallReleaseNote"));
    EXPECT_EQ(rows["done"]["terminalState"], "complete");
    // Nothing lies downstream of free and it is not stalled, so both keys are left out rather than
    // written as null or as a zero count.
    EXPECT_FALSE(rows["free"].contains("downstreamLabel"));
    EXPECT_FALSE(rows["free"].contains("stallAnnotation"));
    EXPECT_EQ(rows["free"]["terminalState"], "moving");
    // The row has seven cells, in step with the sevenDays range, although the task was created
    // only on day 4.
    EXPECT_EQ(rows["free"]["cells"].size(), 7u);
    // The checks inside the loop run only for a matching row. Without this flag a missing
    // unassigned row would let the test pass with nothing checked.
    bool unassigned = false;
    for (const auto& row : json["waitingOn"]) {
        if (row["id"] == "unassigned") {
            unassigned = true;
            EXPECT_EQ(row["name"], "Unassigned work");
            EXPECT_EQ(row["isUnassigned"], true);
            EXPECT_EQ(row["isLongWait"], false);
        }
    }
    EXPECT_TRUE(unassigned);

    // Reading back the written document must give an equal value, which also shows that left-out
    // keys return as absent values.
    EXPECT_EQ(json::Codec<MomentumWireProjection>::decode(json), wire);
    // Each faulty document starts from a fresh copy with a single change, so a failure to read can
    // be put down to that change. A terminal state outside the known names is refused, not
    // replaced by a default.
    Json blocked = json;
    blocked["flowRows"][0]["terminalState"] = "blocked";
    EXPECT_ANY_THROW(json::Codec<MomentumWireProjection>::decode(blocked));
    Json badgeless = json;
    // The badges are required: a document without them must fail to read instead of giving zero
    // counts.
    badgeless.erase("badges");
    EXPECT_ANY_THROW(json::Codec<MomentumWireProjection>::decode(badgeless));
    Json nulled = json;
    // For an optional key an explicit null reads the same as a missing key.
    nulled["collapsedRowsLabel"] = nullptr;
    EXPECT_EQ(json::Codec<MomentumWireProjection>::decode(nulled).collapsedRowsLabel, std::nullopt);
}

// The band is a word the reader does not know, and the member has no trend. The matching case
// below relies on both for its fallback title and its left-out key.
DovedeMomentumFacadeResponse answer(std::string projectID) {
    DovedeMomentumFacadeResponse response;
    response.projectID = std::move(projectID);
    DovedeMomentumTeamMemberRow member;
    member.personID = PersonID("ana");
    member.pressureBand = "sideways";
    response.teamMembers = {member};
    return response;
}

TEST(MomentumWireProjectionTest, PressureComesFromTheServerOnlyForTheExpectedProject) {
    const auto snapshot = project().snapshot();
    const Instant now = day(10);
    const auto local =
        MomentumAnalyticsProjectionFactory::localMomentum(snapshot, now, utc, PersonID("me")).teamPressure;
    // With no server answer the figures come from the local estimate, even though an expected
    // project is given.
    const auto none = Wire::pressureWireProjection(std::nullopt, "p", snapshot, now, utc, PersonID("me"));
    EXPECT_EQ(none.source, MomentumPressureWireSource::visibleOnly);
    EXPECT_EQ(none.stalledVisibleCount, local.stalledVisibleCount);
    EXPECT_EQ(none.reasonCategories, local.reasonCategories);
    EXPECT_EQ(none.scopeLabel, "Visible local signals only");

    // An answer cannot be matched when no project is expected, so it is treated as a mismatch and
    // not accepted by default.
    EXPECT_EQ(Wire::pressureWireProjection(answer("p-1"), std::nullopt, snapshot, now, utc, std::nullopt).source,
              MomentumPressureWireSource::projectMismatch);
    const auto other = Wire::pressureWireProjection(answer("p-2"), "p-1", snapshot, now, utc, std::nullopt);
    EXPECT_EQ(other.source, MomentumPressureWireSource::projectMismatch);
    // The answer does list a member, but a mismatch must not carry people from another project
    // into the view.
    EXPECT_TRUE(other.personRows.empty());

    auto matching = answer("ABC-1");
    // Project ids match whatever their case: "ABC-1" answers for "abc-1".
    const auto server = Wire::pressureWireProjection(matching, "abc-1", snapshot, now, utc, std::nullopt);
    EXPECT_EQ(server.source, MomentumPressureWireSource::workspaceSignals);
    ASSERT_EQ(server.personRows.size(), 1u);
    // The unknown band "sideways" becomes a pending reading in a neutral tone, and the person
    // stays listed.
    EXPECT_EQ(server.personRows[0].bandTitle, "Pressure pending");
    EXPECT_EQ(server.personRows[0].bandTone, SignalTone::neutral);
    EXPECT_EQ(server.scopeLabel, "Workspace signals");
    const Json json = json::Codec<MomentumPressureWireProjection>::encode(server);
    EXPECT_FALSE(json["personRows"][0].contains("trendLabel"));
    ASSERT_EQ(json["explainerItems"].size(), 4u);
    EXPECT_EQ(json["explainerItems"][3]["title"], "No private task details");
    EXPECT_EQ(json::Codec<MomentumPressureWireProjection>::decode(json), server);

    // Either sign of an incomplete answer makes the source partial: status 206 with nothing
    // suppressed here, and status 200 with all 3 of 3 suppressed below.
    matching.privacy["team_pressure_view"] = DovedeMomentumPrivacyStatus{206, 0, 0, false, {}};
    EXPECT_EQ(Wire::pressureWireProjection(matching, "abc-1", snapshot, now, utc, std::nullopt).source,
              MomentumPressureWireSource::workspaceSignalsPartial);
    matching.privacy["team_pressure_view"] = DovedeMomentumPrivacyStatus{200, 3, 3, true, {"cohort_below_k"}};
    EXPECT_EQ(Wire::pressureWireProjection(matching, "abc-1", snapshot, now, utc, std::nullopt).source,
              MomentumPressureWireSource::workspaceSignalsPartial);
}

TEST(MomentumWireProjectionTest, BadgeTexts) {
    namespace Badge = MomentumTabBadgeCopy;
    EXPECT_EQ(Badge::tasksBlockingYou(1), "1 stalled task in this device's copy of the project.");
    EXPECT_EQ(Badge::tasksBlockingYou(0), "0 stalled tasks in this device's copy of the project.");
    // The singular is used for exactly 1. Zero and negative counts take the plural, and a negative
    // count is printed as it is, not raised to zero.
    EXPECT_EQ(Badge::tasksBlockingYou(-1), "-1 stalled tasks in this device's copy of the project.");
    EXPECT_EQ(Badge::tasksYoureBlocking(2), "2 blockers you hold, counted on this device.");
    EXPECT_EQ(Badge::tasksYoureBlocking(1), "1 blocker you hold, counted on this device.");
    // The flag changes what the number counts as well as the ending: stalled tasks for local
    // signals, people with a reading for workspace signals.
    EXPECT_EQ(Badge::teamPressure(1, true), "1 stalled task \u2014 visible local signals only.");
    EXPECT_EQ(Badge::teamPressure(4, true), "4 stalled tasks \u2014 visible local signals only.");
    EXPECT_EQ(Badge::teamPressure(1, false), "1 person with a pressure reading \u2014 workspace signals.");
    EXPECT_EQ(Badge::teamPressure(3, false), "3 people with a pressure reading \u2014 workspace signals.");
}

}  // namespace momentum_wire_projection_tests
}  // namespace dovede
