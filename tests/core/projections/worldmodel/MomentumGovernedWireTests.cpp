// The governed momentum wire form: what the factory carries and leaves out, the keys an
// absent value leaves out, and what fails to read.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "core/models/worldmodel/governed/MomentumGovernedWireProjectionJson.hpp"
#include "core/projections/worldmodel/MomentumGovernedWireFactory.hpp"

namespace dovede {
namespace momentum_governed_wire_tests {

namespace Wire = MomentumGovernedWireFactory;
using Json = nlohmann::json;
using List = MomentumGovernedTaskListPresentation;

// A row with some optional values left unset, so that encoding has keys to leave out. Its two tags
// are different, which the check on tag order at the end depends on.
MomentumGovernedTaskRowPresentation row(const char* id) {
    MomentumGovernedTaskRowPresentation shown;
    shown.id = WorkItemID(id);
    shown.title = "Ship";
    shown.bandLabel = "High impact";
    shown.bandTone = SignalTone::critical;
    shown.tags = {"Long wait", "Review queue"};
    shown.accessibilityLabel = "Ship. High impact.";
    return shown;
}

// A presentation with more in it than the wire should carry: team badge, team notice and image
// names are all set to distinctive text. Their absence from the encoded document then shows that
// they were left out, not that they were never there.
MomentumGovernedPresentation presentation() {
    MomentumGovernedPresentation shown;
    shown.availability = MomentumWorldModelAvailability::notApplicable;
    shown.banner = {"Banner", std::nullopt, SignalTone::info, "hourglass"};
    shown.badges.tasksYoureBlocking = MomentumGovernedBadge{2, "2 tasks"};
    shown.badges.teamPressure = MomentumGovernedBadge{5, "team badge text"};
    shown.tasksBlockingYou = {"Tasks blocking you", "Detail", {List::Rows{{row("a"), row("b")}, std::nullopt}}};
    shown.tasksYoureBlocking = {"Tasks you're blocking", "Detail",
                                {List::Empty{{"Nothing", std::nullopt, SignalTone::positive, "checkmark.circle"}}}};
    shown.teamPressure = {MomentumGovernedTeamPresentation::Unavailable{
        {"team notice text", std::nullopt, SignalTone::neutral, "lock.shield"}}};
    // The surfaces are added in an order unlike the one expected on the wire, so the factory's
    // fixed order is what the test sees and not the order of insertion.
    for (auto surface : {MomentumSecondarySurface::teamRiskAndDrag, MomentumSecondarySurface::meetingTriage,
                         MomentumSecondarySurface::recoveryOpportunities, MomentumSecondarySurface::localIntelligence}) {
        shown.gatedSurfaces[surface] = MomentumSecondarySurfaceState::gatedMissingWorldModelContract;
    }
    return shown;
}

// Goes from presentation to wire value to JSON and back. The wire factory decides what is carried,
// the codec which keys an absent value leaves out.
TEST(MomentumGovernedWire, TheDocumentCarriesTheTaskSectionsAndLeavesTheTeamOut) {
    const auto wire = Wire::wire(presentation(), MomentumTimeRange::oneMonth);
    const Json json = json::Codec<MomentumGovernedWireProjection>::encode(wire);
    EXPECT_EQ(json["range"], "oneMonth");
    EXPECT_EQ(json["availability"], "notApplicable");
    // The banner has no detail, so the key is missing and not null. The image name is not carried
    // either.
    EXPECT_EQ(json["banner"], (Json{{"text", "Banner"}, {"tone", "info"}}));
    // Only the badge that is set and is not the team's appears. The unset tasksBlockingYou badge
    // leaves no key behind.
    EXPECT_EQ(json["badges"], (Json{{"tasksYoureBlocking", {{"count", 2}, {"detail", "2 tasks"}}}}));
    EXPECT_EQ(json["tasksBlockingYou"]["list"].size(), 2U) << "kind and rows only, without a footnote";
    EXPECT_EQ(json["tasksBlockingYou"]["list"]["rows"][1]["id"], "b");
    // An empty list still writes its rows as an empty array next to the notice, so a reader finds
    // the rows key for this kind as well.
    EXPECT_EQ(json["tasksYoureBlocking"]["list"],
              (Json{{"kind", "empty"}, {"rows", Json::array()}, {"notice", {{"text", "Nothing"}, {"tone", "positive"}}}}));
    std::vector<std::string> surfaces;
    for (const auto& gated : json["gatedSurfaces"]) {
        surfaces.push_back(gated["surface"]);
        EXPECT_EQ(gated["title"], "Not available yet");
    }
    EXPECT_EQ(surfaces, (std::vector<std::string>{"meetingTriage", "localIntelligence", "recoveryOpportunities",
                                                  "teamRiskAndDrag"}));
    // Searching the whole text finds a value under whatever key it might have been written,
    // including nested ones. "checkmark" also matches the longer image name set in the fixture.
    const std::string text = json.dump();
    for (const char* absent : {"team badge text", "team notice text", "hourglass", "checkmark", "teamPressure"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    // Decoding must give back an equal wire value, so nothing the wire type compares may be lost
    // on the way.
    EXPECT_EQ(json::Codec<MomentumGovernedWireProjection>::decode(json), wire);

    // Nothing to show is not the same as absent at this level: surfaces become an empty array,
    // badges an empty object and the rows an empty array, while the optional footnote and notice
    // keys are left out.
    auto bare = presentation();
    bare.gatedSurfaces.clear();
    bare.badges = {};
    bare.tasksBlockingYou.list = {List::Rows{}};
    const Json empty = json::Codec<MomentumGovernedWireProjection>::encode(Wire::wire(bare, MomentumTimeRange::sevenDays));
    EXPECT_EQ(empty["gatedSurfaces"], Json::array());
    EXPECT_EQ(empty["badges"], Json::object());
    EXPECT_EQ(empty["tasksBlockingYou"]["list"], (Json{{"kind", "rows"}, {"rows", Json::array()}}));
}

// Takes a document that reads, makes one change to it and checks whether it still does. Required
// keys and the names of tones and availabilities are held to exactly; additions the reader does
// not know are let through.
TEST(MomentumGovernedWire, ReadingIsStrictAboutRequiredKeysAndNames) {
    const Json good = json::Codec<MomentumGovernedWireProjection>::encode(Wire::wire(presentation(), MomentumTimeRange::sevenDays));
    // Any standard exception counts as a failure to read, which takes in those of the JSON
    // library. The cases therefore check that reading fails, not with which message.
    const auto reads = [](const Json& json) {
        try {
            (void)json::Codec<MomentumGovernedWireProjection>::decode(json);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    // Has to hold before the table is run. If the unchanged document did not read, the cases
    // expecting failure would pass for the wrong reason.
    ASSERT_TRUE(reads(good));
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool reads;
    };
    // An optional value may be null, but an unknown name in it still fails. An empty array
    // satisfies a required key that may not be missing. An unknown surface name is accepted,
    // unlike an unknown tone, and a list of kind "empty" may hold rows, as the two are not checked
    // against each other.
    const std::vector<Case> cases{
        {"band tone null", [](Json& j) { j["tasksBlockingYou"]["list"]["rows"][0]["bandTone"] = nullptr; }, true},
        {"band tone unknown", [](Json& j) { j["tasksBlockingYou"]["list"]["rows"][0]["bandTone"] = "loud"; }, false},
        {"availability with an underscore", [](Json& j) { j["availability"] = "not_applicable"; }, false},
        {"availability capitalised", [](Json& j) { j["availability"] = "NotApplicable"; }, false},
        {"no gated surfaces", [](Json& j) { j.erase("gatedSurfaces"); }, false},
        {"a row without tags", [](Json& j) { j["tasksBlockingYou"]["list"]["rows"][0].erase("tags"); }, false},
        {"a row with empty tags", [](Json& j) { j["tasksBlockingYou"]["list"]["rows"][0]["tags"] = Json::array(); }, true},
        {"a fractional count", [](Json& j) { j["badges"]["tasksYoureBlocking"]["count"] = 1.5; }, false},
        {"an unknown surface", [](Json& j) { j["gatedSurfaces"][0]["surface"] = "later"; }, true},
        {"an empty list with rows", [](Json& j) { j["tasksYoureBlocking"]["list"]["rows"] = j["tasksBlockingYou"]["list"]["rows"]; }, true},
        {"keys not in the table", [](Json& j) { j["extra"] = 1; }, true},
        {"a missing title", [](Json& j) { j["tasksYoureBlocking"].erase("title"); }, false},
    };
    for (const auto& c : cases) {
        // Each case changes a fresh copy, so one case's damage cannot carry over into the next.
        Json changed = good;
        c.change(changed);
        EXPECT_EQ(reads(changed), c.reads) << c.name;
    }
    auto reordered = Wire::wire(presentation(), MomentumTimeRange::sevenDays);
    auto swapped = reordered;
    // Needs at least two differing tags in the first row; the fixture gives "Long wait" and
    // "Review queue". Swapping them leaves the same set in another order, which must make the
    // values unequal.
    std::swap(swapped.tasksBlockingYou.list.rows[0].tags[0], swapped.tasksBlockingYou.list.rows[0].tags[1]);
    EXPECT_NE(swapped, reordered) << "tag order counts";
}

}  // namespace momentum_governed_wire_tests
}  // namespace dovede
