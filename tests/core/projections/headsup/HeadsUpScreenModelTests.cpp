/*
 * Replays short sequences of actions through HeadsUpScreenModel::reduce and checks where the
 * screen ends up. Each step pairs an action with the complete inputs of that moment, and the
 * returned state is fed into the next step, while effects, handed-back text and the replaced flag
 * belong to a single step. The reducer touches no store: it asks for changes through effects, and
 * a scenario plays the store's answer as a later step with new inputs. The presentation tests skip
 * the reducer, set the state by hand and check the titles, chips, empty state and shown row
 * derived from it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/projections/headsup/HeadsUpScreenModel.hpp"
#include "core/projections/headsup/HeadsUpScreenPresentation.hpp"

using namespace dovede;

namespace heads_up_screen_model_tests {

using Action = HeadsUpScreenAction;
using Effect = HeadsUpScreenEffect;

// The sentence is filler and the optional parts stay empty, so scenarios can differ only in the
// identity, kind and order of their rows.
HeadsUpItem item(HeadsUpItem::Ref ref, HeadsUpItemKind kind) {
    return HeadsUpItem(std::move(ref), kind, HeadsUpSentence({HeadsUpSentence::Run::run("Something waits")}),
                       std::nullopt, std::nullopt, {}, std::nullopt, 0);
}
// The row id is derived from the ref and carries a prefix: "1" here becomes "assumption:1", which
// is the form selections and requests are compared in.
HeadsUpItem a(const std::string& id) { return item(HeadsUpItem::Ref::assumption(AssumptionID(id)), HeadsUpItemKind::assumption); }
// Shares its AssumptionID and its kind with a plain assumption row, but its row id starts with
// "challenge:". One assumption can therefore have two rows, and a row can turn from one form into
// the other while its assumption stays the same.
HeadsUpItem c(const std::string& id) {
    return item(HeadsUpItem::Ref::challengeResponse(AssumptionID(id)), HeadsUpItemKind::assumption);
}
HeadsUpItem b(const std::string& id) { return item(HeadsUpItem::Ref::blocker(WorkItemID(id)), HeadsUpItemKind::blocker); }

// The two optional strings use different id forms: requested is a full row id such as "blocker:2",
// while selectedAssumption is the bare assumption id, such as "2". Mixing them up makes a scenario
// test an unknown row instead of a known one.
HeadsUpScreenInputs inputs(std::vector<HeadsUpItem> items, std::optional<std::string> requested = std::nullopt,
                           std::optional<std::string> selectedAssumption = std::nullopt,
                           NavigationSection navigation = NavigationSection::headsUp) {
    HeadsUpScreenInputs result;
    result.items = std::move(items);
    result.requestedRowID = std::move(requested);
    if (selectedAssumption) result.selectedAssumptionID = AssumptionID(*selectedAssumption);
    result.navigation = navigation;
    return result;
}

Action appear() { return Action{Action::Appear{}}; }
// Carries no hint of what changed. The reducer has to work it out from the state and the new
// inputs, which is why each step supplies both lists and pointers in full.
Action changed() { return Action{Action::InputsChanged{}}; }
Action tab(HeadsUpTab value) { return Action{Action::ChooseTab{value}}; }
Action filter(std::optional<HeadsUpItemKind> kind) { return Action{Action::ChooseKindFilter{kind}}; }
Action select(const HeadsUpItem& chosen) { return Action{Action::SelectItem{chosen.ref()}}; }
Action type(std::string text) { return Action{Action::EditReason{std::move(text)}}; }

Effect clearRequest() { return Effect{Effect::ClearRequestedRow{}}; }
HeadsUpUnsentReason handBack(const std::string& id, std::string text) {
    return HeadsUpUnsentReason{AssumptionID(id), std::move(text)};
}
// Without an id this is still an effect, one that tells the store to drop its selected assumption.
// That differs from an empty effect list, which leaves the store alone.
Effect selectAssumption(std::optional<std::string> id) {
    return Effect{Effect::SetSelectedAssumption{id ? std::optional<AssumptionID>(AssumptionID(*id)) : std::nullopt}};
}

// The inputs are those in force when the action arrives, not a change relative to the step before.
// A request or store selection that should persist has to be repeated in the next step.
struct Step {
    Action action;
    HeadsUpScreenInputs inputs;
};

// The tab, filter, selection and text are the state expected once all steps have run, so a
// scenario can't see a wrong value that a later step corrects.
struct Scenario {
    std::string name;
    std::vector<Step> steps;
    HeadsUpTab tab;
    std::optional<HeadsUpItemKind> kindFilter;
    std::optional<std::string> selectedID;
    std::string reason;
    // Of the last step only.
    std::vector<Effect> effects;
    // Like the effects, this is what the last step alone returned. It defaults to none, so only
    // scenarios that hand text back need to name it.
    std::optional<HeadsUpUnsentReason> unsent = std::nullopt;
};


TEST(HeadsUpScreenModel, Scenarios) {
    using K = HeadsUpItemKind;
    const auto needs = HeadsUpTab::needsYou;
    const auto decided = HeadsUpTab::recentlyDecided;
    // On first appearance a requested row wins over the store's assumption, which wins over the
    // first row. With a("1") and b("2") listed, a request for "blocker:2" and a store pointing at
    // "1", the result is "blocker:2". When the selected row later leaves, the store's assumption
    // is again tried before the first row: from b("3"), a("2") and c("1") with the store at "1",
    // "challenge:1" is taken although it is listed last.
    const std::vector<Scenario> scenarios{
        {"an empty inbox selects nothing", {{appear(), inputs({})}}, needs, std::nullopt, std::nullopt, "", {}},
        {"first appearance takes the first row", {{appear(), inputs({b("1"), a("2")})}}, needs, std::nullopt,
         "blocker:1", "", {}},
        {"first appearance takes the store's selected assumption",
         {{appear(), inputs({b("1"), a("2")}, std::nullopt, "2")}}, needs, std::nullopt, "assumption:2", "", {}},
        {"a pending request wins over the store's assumption and is consumed",
         {{appear(), inputs({a("1"), b("2")}, "blocker:2", "1")}}, needs, std::nullopt, "blocker:2", "",
         {clearRequest()}},
        {"an unknown request is consumed and changes nothing",
         {{appear(), inputs({a("1"), b("2")}, "blocker:9")}}, needs, std::nullopt, "assumption:1", "",
         {clearRequest()}},
        {"reactions wait for the first appearance",
         {{changed(), inputs({a("1")}, "assumption:1")}}, needs, std::nullopt, std::nullopt, "", {}},
        {"a card selects its row, empties the text and points the store at its assumption",
         {{appear(), inputs({a("1"), c("2")})}, {type("because"), inputs({a("1"), c("2")})},
          {select(c("2")), inputs({a("1"), c("2")})}},
         needs, std::nullopt, "challenge:2", "", {selectAssumption("2")}},
        {"the store comes to point at the shown assumption: the text stays",
         {{appear(), inputs({a("1"), b("2")})}, {type("why"), inputs({a("1"), b("2")})},
          {changed(), inputs({a("1"), b("2")}, std::nullopt, "1")}},
         needs, std::nullopt, "assumption:1", "why", {}},
        {"a request for the shown row keeps the text",
         {{appear(), inputs({a("1"), b("2")})}, {select(b("2")), inputs({a("1"), b("2")})},
          {type("why"), inputs({a("1"), b("2")})}, {changed(), inputs({a("1"), b("2")}, "blocker:2")}},
         needs, std::nullopt, "blocker:2", "why", {clearRequest()}},
        {"a second click on the shown card keeps the text",
         {{appear(), inputs({a("1"), b("2")})}, {type("why"), inputs({a("1"), b("2")})},
          {select(a("1")), inputs({a("1"), b("2")})}},
         needs, std::nullopt, "assumption:1", "why", {selectAssumption("1")}},
        {"the store comes to point at another assumption: its row is shown and the text emptied",
         {{appear(), inputs({a("1"), a("2")})}, {type("why"), inputs({a("1"), a("2")})},
          {changed(), inputs({a("1"), a("2")}, std::nullopt, "2")}},
         needs, std::nullopt, "assumption:2", "", {}},
        {"a blocker card clears the store's assumption",
         {{appear(), inputs({a("1"), b("2")})}, {select(b("2")), inputs({a("1"), b("2")})}}, needs, std::nullopt,
         "blocker:2", "", {selectAssumption(std::nullopt)}},
        {"the list changes around the selection: selection and text stay",
         {{appear(), inputs({a("1"), a("2")})}, {select(a("2")), inputs({a("1"), a("2")})},
          {changed(), inputs({a("1"), a("2")}, std::nullopt, "2")}, {type("why"), inputs({a("1"), a("2")}, std::nullopt, "2")},
          {changed(), inputs({a("5"), a("2")}, std::nullopt, "2")}},
         needs, std::nullopt, "assumption:2", "why", {}},
        {"the selected row leaves: the first row is taken and the text emptied",
         {{appear(), inputs({a("1"), b("2")})}, {select(b("2")), inputs({a("1"), b("2")})},
          {type("why"), inputs({a("1"), b("2")})}, {changed(), inputs({a("1"), b("3")})}},
         needs, std::nullopt, "assumption:1", "", {}},
        {"a teammate decides the assumption being typed for: the text is handed back, not emptied away",
         {{appear(), inputs({a("1"), a("2")})}, {type("Counted forty"), inputs({a("1"), a("2")})},
          {changed(), inputs({a("2")})}},
         needs, std::nullopt, "assumption:2", "", {}, handBack("1", "Counted forty")},
        {"the assumption being typed for comes back as a challenge: handed back to go into its editor",
         {{appear(), inputs({a("1")})}, {type("Counted forty"), inputs({a("1")})}, {changed(), inputs({c("1")})}},
         needs, std::nullopt, "challenge:1", "", {}, handBack("1", "Counted forty")},
        {"a row left with nothing typed hands nothing back",
         {{appear(), inputs({a("1"), a("2")})}, {type("  "), inputs({a("1"), a("2")})}, {changed(), inputs({a("2")})}},
         needs, std::nullopt, "assumption:2", "", {}},
        {"the selected row leaves: the store's assumption row is taken when listed",
         {{appear(), inputs({a("1"), a("2")})}, {select(a("1")), inputs({a("1"), a("2")})},
          {changed(), inputs({b("3"), a("2"), c("1")}, std::nullopt, "1")}},
         needs, std::nullopt, "challenge:1", "", {}},
        {"a filter that hides the selection moves it to the first filtered row",
         {{appear(), inputs({a("1"), b("2")})}, {type("draft"), inputs({a("1"), b("2")})},
          {filter(K::blocker), inputs({a("1"), b("2")})}},
         needs, K::blocker, "blocker:2", "", {}},
        {"a filter with nothing left selects nothing",
         {{appear(), inputs({a("1"), a("2")})}, {filter(K::blocker), inputs({a("1"), a("2")})}}, needs, K::blocker,
         std::nullopt, "", {}},
        {"switching tabs keeps filter, selection and text",
         {{appear(), inputs({a("1"), a("2"), b("3")})}, {filter(K::assumption), inputs({a("1"), a("2"), b("3")})},
          {select(a("2")), inputs({a("1"), a("2"), b("3")})},
          {changed(), inputs({a("1"), a("2"), b("3")}, std::nullopt, "2")},
          {type("note"), inputs({a("1"), a("2"), b("3")}, std::nullopt, "2")},
          {tab(decided), inputs({a("1"), a("2"), b("3")}, std::nullopt, "2")}},
         decided, std::nullopt, "assumption:2", "note", {}},
        {"a request hidden by the filter on the other tab shows the row",
         {{appear(), inputs({a("1"), b("2")})}, {filter(K::assumption), inputs({a("1"), b("2")})},
          {type("draft"), inputs({a("1"), b("2")})}, {tab(decided), inputs({a("1"), b("2")})},
          {changed(), inputs({a("1"), b("2")}, "blocker:2")}},
         needs, std::nullopt, "blocker:2", "", {clearRequest()}},
        {"an unknown request later leaves tab, filter and selection",
         {{appear(), inputs({a("1"), b("2")})}, {filter(K::blocker), inputs({a("1"), b("2")})},
          {tab(decided), inputs({a("1"), b("2")})}, {changed(), inputs({a("1"), b("2")}, "blocker:9")}},
         decided, K::blocker, "blocker:2", "", {clearRequest()}},
        {"a link to an assumption with both rows takes its assumption row",
         {{appear(), inputs({c("1"), b("2"), a("1")})}, {changed(), inputs({c("1"), b("2"), a("1")}, std::nullopt, "1")}},
         needs, std::nullopt, "assumption:1", "", {}},
        {"an assumption link without a row changes nothing",
         {{appear(), inputs({a("1"), b("2")})}, {select(b("2")), inputs({a("1"), b("2")})},
          {changed(), inputs({a("1"), b("2")}, std::nullopt, "9")}},
         needs, std::nullopt, "blocker:2", "", {}},
        {"under the assumption chip, a card of another assumption clears the filter",
         {{appear(), inputs({b("1"), a("2"), a("3")})}, {filter(K::assumption), inputs({b("1"), a("2"), a("3")})},
          {select(a("3")), inputs({b("1"), a("2"), a("3")})},
          {changed(), inputs({b("1"), a("2"), a("3")}, std::nullopt, "3")}},
         needs, std::nullopt, "assumption:3", "", {}},
        {"under the blocker chip, a blocker card keeps the filter",
         {{appear(), inputs({b("1"), a("2"), b("3")})}, {filter(K::blocker), inputs({b("1"), a("2"), b("3")})},
          {select(b("3")), inputs({b("1"), a("2"), b("3")})}, {changed(), inputs({b("1"), a("2"), b("3")})}},
         needs, K::blocker, "blocker:3", "", {}},
        {"another section clears the filter",
         {{appear(), inputs({b("1"), a("2")})}, {filter(K::assumption), inputs({b("1"), a("2")})},
          {changed(), inputs({b("1"), a("2")}, std::nullopt, std::nullopt, NavigationSection::work)}},
         needs, std::nullopt, "assumption:2", "", {}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A fresh state has not appeared yet, and input changes are ignored until it has. The
        // scenario that starts with changed() keeps no selection and leaves its pending request
        // unconsumed.
        HeadsUpScreenState state;
        std::vector<Effect> effects;
        std::optional<HeadsUpUnsentReason> unsent;
        for (const auto& step : scenario.steps) {
            auto update = HeadsUpScreenModel::reduce(state, step.action, step.inputs);
            state = std::move(update.state);
            // Overwritten on each step, so effects of earlier steps are dropped. A scenario that
            // clicks a card and then feeds in the store's reply expects an empty list, although
            // the click itself produced an effect.
            effects = std::move(update.effects);
            unsent = std::move(update.unsentReason);
        }
        // Showing a requested row brings back the needsYou tab, because that is where the rows are
        // listed. A request that matches no row leaves the decided tab open.
        EXPECT_EQ(state.tab, scenario.tab);
        // A filter gives way when something outside it must be shown: a request for "blocker:2"
        // under the assumption filter ends with no filter. It is also cleared when the store moves
        // to another assumption or the navigation leaves the heads-up section. A blocker card
        // picked under the blocker filter keeps it, as does a request for an unknown row.
        EXPECT_EQ(state.kindFilter, scenario.kindFilter);
        // If the store points at an assumption with both kinds of row, the plain one wins: c("1"),
        // b("2"), a("1") with the store at "1" gives "assumption:1", even though the challenge row
        // comes first. A store id that has no row, such as "9", leaves the selection as it was.
        EXPECT_EQ(state.selectedID, scenario.selectedID);
        // The typed text belongs to the shown row. It survives list changes, a tab switch, a
        // second click on the same card and a store or request that names the row already shown.
        // It is emptied as soon as a different row is shown, so a reason can't be sent for the
        // wrong item.
        EXPECT_EQ(state.decisionReason, scenario.reason);
        // A card click reports its assumption even when that row is already shown, and a blocker
        // card reports none. A request is consumed whether its row was found, unknown or already
        // shown; otherwise it would be applied again on the next change.
        EXPECT_EQ(effects, scenario.effects);
        // Text is handed back only when an assumption row leaves the list with something typed for
        // it. "Counted forty" comes back with id "1" when a("1") is gone or has become c("1"),
        // whereas two spaces count as nothing typed. Moving to another row by a filter or by the
        // store empties the text without handing it back, as does the departure of a blocker row.
        EXPECT_EQ(unsent, scenario.unsent);
    }
}

// Covers the moment when the state still names a row the list no longer has. Reading the selection
// then falls back to the first row, so the inspector never shows an item that has gone.
TEST(HeadsUpScreenModel, AStaleSelectionIsNeverShown) {
    HeadsUpScreenState state;
    state.selectedID = "assumption:gone";
    const auto shown = HeadsUpScreenModel::selectedItem(state, {b("1"), a("2")});
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->id(), "blocker:1");
    // With no rows there is nothing to fall back to, so callers must handle an empty result.
    EXPECT_FALSE(HeadsUpScreenModel::selectedItem(state, {}).has_value());
}

// The inspector's controls are marked as having moved under the pointer exactly when the
// shown row changed without the person choosing it.
TEST(HeadsUpScreenModel, TheShownRowIsReplacedOnlyWhenItLeftWithoutThePersonsChoice) {
    struct Case {
        std::string name;
        std::vector<Step> steps;
        // Expected of the last step alone. Earlier steps only bring the screen to the starting
        // point.
        bool replaced;
    };
    const auto both = inputs({a("1"), a("2")});
    // The flag needs three things at once: the inputs changed, the shown row left, and another row
    // took its place on the visible tab. Losing the last row gives false because nothing replaces
    // it, and a change behind the decided tab gives false because the rows aren't in view. A row
    // arriving ahead of the shown one moves it in the list but doesn't replace it.
    const std::vector<Case> cases{
        {"the selected row left", {{appear(), both}, {select(a("1")), both}, {changed(), inputs({a("2")})}}, true},
        {"the first row, shown without a choice, left", {{appear(), both}, {changed(), inputs({a("2")})}}, true},
        {"another row left", {{appear(), both}, {select(a("1")), both}, {changed(), inputs({a("1")})}}, false},
        {"a row arrived before the shown one", {{appear(), both}, {select(a("2")), both},
                                                 {changed(), inputs({b("3"), a("1"), a("2")})}}, false},
        {"the person chose another card", {{appear(), both}, {select(a("2")), both}}, false},
        {"the person chose a filter", {{appear(), inputs({a("1"), b("2")})}, {filter(HeadsUpItemKind::blocker),
                                                                             inputs({a("1"), b("2")})}}, false},
        {"the last row left", {{appear(), inputs({a("1")})}, {changed(), inputs({})}}, false},
        {"a row left while the other tab shows",
         {{appear(), both}, {tab(HeadsUpTab::recentlyDecided), both}, {changed(), inputs({a("2")})}}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        HeadsUpScreenState state;
        bool replaced = false;
        for (const auto& step : test.steps) {
            auto update = HeadsUpScreenModel::reduce(state, step.action, step.inputs);
            state = std::move(update.state);
            replaced = update.shownRowReplaced;
        }
        EXPECT_EQ(replaced, test.replaced);
    }
}

// The screen can appear again during its life, and that must not reset what the person chose. The
// second appearance even carries a request for another row, which neither moves the selection nor
// is consumed.
TEST(HeadsUpScreenModel, ASecondAppearanceChangesNothing) {
    auto first = HeadsUpScreenModel::reduce({}, appear(), inputs({a("1"), b("2")}));
    first = HeadsUpScreenModel::reduce(first.state, select(b("2")), inputs({a("1"), b("2")}));
    const auto again = HeadsUpScreenModel::reduce(first.state, appear(), inputs({a("1"), b("2")}, "assumption:1"));
    EXPECT_EQ(again.state, first.state);
    EXPECT_TRUE(again.effects.empty());
}

TEST(HeadsUpScreenPresentation, CountsChipsAndEmptyStates) {
    using K = HeadsUpItemKind;
    struct Case {
        std::string name;
        std::vector<HeadsUpItem> items;
        HeadsUpTab tab;
        std::optional<K> filter;
        std::vector<std::string> tabTitles;
        std::vector<std::string> chipTitles;
        // Index into the chips in title order, so 0 is the chip for all kinds, 1 assumptions and 2
        // blockers. The value -1 means no chip is selected, as on the decided tab, which has none.
        int selectedChip;
        std::optional<std::string> emptyTitle;
        std::optional<std::string> shown;
    };
    // Counts are taken over all items before filtering: a("1") and c("2") under the blocker filter
    // still read "All 2" and "Assumptions 2", while the list itself is empty. The two empty titles
    // tell an empty inbox from a filter that matches nothing. On the decided tab the chips vanish
    // but the count in the first tab title stays.
    const std::vector<Case> cases{
        {"nothing waiting", {}, HeadsUpTab::needsYou, std::nullopt, {"Needs you · 0", "Recently decided"},
         {"All 0", "Assumptions 0", "Blockers 0"}, 0, "Nothing's waiting on you", std::nullopt},
        {"the blocker chip over two assumptions counts all items",
         {a("1"), c("2")}, HeadsUpTab::needsYou, K::blocker, {"Needs you · 2", "Recently decided"},
         {"All 2", "Assumptions 2", "Blockers 0"}, 2, "Nothing of this kind is waiting", std::nullopt},
        {"a mixed inbox under the assumption chip", {b("1"), a("2"), b("3")}, HeadsUpTab::needsYou, K::assumption,
         {"Needs you · 3", "Recently decided"}, {"All 3", "Assumptions 1", "Blockers 2"}, 1, std::nullopt,
         "assumption:2"},
        {"no chips on the decided tab", {b("1")}, HeadsUpTab::recentlyDecided, K::blocker,
         {"Needs you · 1", "Recently decided"}, {}, -1, std::nullopt, "blocker:1"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // No selection is set, so the shown row is the first one the filter lets through. For
        // b("1"), a("2"), b("3") under the assumption filter that is "assumption:2".
        HeadsUpScreenState state;
        state.tab = test.tab;
        state.kindFilter = test.filter;
        const auto view = HeadsUpScreenPresentation::view(state, test.items);
        std::vector<std::string> tabTitles;
        for (const auto& button : view.tabs) {
            tabTitles.push_back(button.title);
            EXPECT_EQ(button.active, button.tab == test.tab);
        }
        EXPECT_EQ(tabTitles, test.tabTitles);
        std::vector<std::string> chipTitles;
        int selectedChip = -1;
        for (std::size_t index = 0; index < view.chips.size(); ++index) {
            chipTitles.push_back(view.chips[index].title);
            if (view.chips[index].selected) {
                EXPECT_EQ(selectedChip, -1) << "one chip at most is selected";
                selectedChip = static_cast<int>(index);
            }
        }
        EXPECT_EQ(chipTitles, test.chipTitles);
        EXPECT_EQ(selectedChip, test.selectedChip);
        // Lifts the title into an optional of its own, so a missing empty state compares equal to
        // a missing expectation and is never dereferenced.
        EXPECT_EQ(view.emptyState ? std::optional(view.emptyState->title) : std::nullopt, test.emptyTitle);
        EXPECT_EQ(view.selected ? std::optional(view.selected->id()) : std::nullopt, test.shown);
    }
}

// The separator goes between neighbouring fragments by position, not by whether there is text yet.
// An empty first fragment therefore still gets one after it, and callers have to leave out
// fragments they don't want shown.
TEST(HeadsUpScreenPresentation, FactsLineSeparatesFragmentsOnly) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{}, ""},
        {{"Waiting 2h"}, "Waiting 2h"},
        {{"Waiting 2h", "Ada"}, "Waiting 2h   ·   Ada"},
        {{"", "x"}, "   ·   x"},
    };
    for (const auto& [fragments, line] : cases) {
        EXPECT_EQ(HeadsUpScreenPresentation::factsLine(fragments), line);
    }
}

}  // namespace heads_up_screen_model_tests
