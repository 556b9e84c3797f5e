/*
 * Checks the pure lookups and wording that turn agent board state into what a card displays:
 * symbols, colours, captions, filter labels and spoken names. The tests build small display values
 * by hand, pass them to static functions of AgentBoardLook and compare the result with a literal.
 * They share no fixture or state, so they can run in any order. The literals are the contract, so
 * a changed icon name, colour token or phrase has to be changed here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/shell/DovedeColor.hpp"
#include "core/projections/agents/AgentBoardLook.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede {
namespace agent_board_look_tests {

using S = AgentOwnerState;

// The table holds one default-built state per alternative, so the symbol is shown to depend on the
// kind of state and not on the text it may carry.
TEST(AgentBoardLook, EveryOwnerStateHasItsSymbol) {
    const std::vector<std::pair<S, std::string>> cases{
        {S{S::NeedsYou{}}, "person.crop.circle.badge.exclamationmark"},
        {S{S::Blocked{}}, "pause.circle"},
        {S{S::Stale{}}, "clock.badge.exclamationmark"},
        {S{S::Failed{}}, "exclamationmark.triangle"},
        {S{S::Cancelled{}}, "xmark.circle"},
        {S{S::Waiting{}}, "hourglass"},
        {S{S::OtherActivity{}}, "circle.dashed"},
        {S{S::Available{}}, "circle.dashed"},
        {S{S::Done{}}, "checkmark.circle"},
        {S{S::Working{}}, "hammer"},
        {S{S::Testing{}}, "testtube.2"},
        {S{S::Deploying{}}, "shippingbox"},
        {S{S::Planning{}}, "list.bullet.clipboard"},
        {S{S::Started{}}, "play.circle"},
        {S{S::Reopened{}}, "arrow.uturn.backward.circle"},
        {S{S::Queued{}}, "tray"},
        {S{S::Idle{}}, "moon.zzz"},
    };
    // Ties the table to the variant: a new alternative fails here until it gets a row. Only the
    // count is compared, so a row listed twice could hide one left out.
    ASSERT_EQ(cases.size(), std::variant_size_v<S::Value>);
    for (const auto& [state, symbol] : cases) EXPECT_EQ(AgentBoardLook::symbolName(state), symbol) << symbol;
}

TEST(AgentBoardLook, TonesProvidersAndPhasesMapToTheirTokens) {
    EXPECT_EQ(AgentBoardLook::color(AgentOwnerTone::attention), DovedeColor::warning);
    EXPECT_EQ(AgentBoardLook::color(AgentOwnerTone::critical), DovedeColor::critical);
    EXPECT_EQ(AgentBoardLook::color(AgentOwnerTone::waiting), DovedeColor::info);
    EXPECT_EQ(AgentBoardLook::color(AgentOwnerTone::active), DovedeColor::accent);
    EXPECT_EQ(AgentBoardLook::color(AgentOwnerTone::neutral), DovedeColor::ink);
    EXPECT_EQ(AgentBoardLook::color(AgentOwnerTone::quiet), DovedeColor::inkSoft);
    EXPECT_EQ(AgentBoardLook::color(AgentOwnerTone::positive), DovedeColor::positive);

    EXPECT_EQ(AgentBoardLook::providerSymbol(AgentProvider::codex), "terminal");
    EXPECT_EQ(AgentBoardLook::providerSymbol(AgentProvider::claude), "sparkle");
    // A provider that is known but unlisted and one that was never reported share the same
    // fallback symbol.
    EXPECT_EQ(AgentBoardLook::providerSymbol(AgentProvider::other), "cpu");
    EXPECT_EQ(AgentBoardLook::providerSymbol(AgentProvider::unknown), "cpu");

    EXPECT_EQ(AgentBoardLook::checkpoint(AgentCheckpointStatus::pending).symbol, "circle");
    EXPECT_EQ(AgentBoardLook::checkpoint(AgentCheckpointStatus::working).color, DovedeColor::accent);
    EXPECT_EQ(AgentBoardLook::checkpoint(AgentCheckpointStatus::completed).symbol, "checkmark.circle.fill");
    EXPECT_EQ(AgentBoardLook::checkpoint(AgentCheckpointStatus::completed).color, DovedeColor::positive);
    EXPECT_EQ(AgentBoardLook::checkpoint(AgentCheckpointStatus::skipped).symbol, "minus.circle");
    EXPECT_EQ(AgentBoardLook::checkpoint(AgentCheckpointStatus::skipped).color, DovedeColor::inkSoft);

    EXPECT_EQ(AgentBoardLook::outcomeColor(true), DovedeColor::critical);
    EXPECT_EQ(AgentBoardLook::outcomeColor(false), DovedeColor::inkSoft);
}

TEST(AgentBoardLook, EyebrowReadsTheHeadingOnlyWhenThereIsOne) {
    // The two displays differ in the third field: Working carries a heading there and Done has
    // none. Done's title alone must not reach the eyebrow, which then stays "Agent task".
    AgentStateDisplay working{S{S::Working{}}, "Working", std::string("Working"), std::nullopt, AgentOwnerTone::active};
    AgentStateDisplay done{S{S::Done{}}, "Done", std::nullopt, std::nullopt, AgentOwnerTone::positive};
    EXPECT_EQ(AgentBoardLook::eyebrowSpoken(std::nullopt), "Agent task");
    EXPECT_EQ(AgentBoardLook::eyebrowSpoken(done), "Agent task");
    EXPECT_EQ(AgentBoardLook::eyebrowSpoken(working), "Agent task, Working");
}

TEST(AgentBoardLook, BlockedCaptionSaysSinceWhen) {
    const ZonedCalendar calendar(TimeZone::utc(), "en_US");
    // A fixed moment keeps the elapsed wording independent of the clock on the machine running the
    // test.
    const Instant asOf = Instant::fromUnixSeconds(std::int64_t{1'800'000'000});
    struct Case {
        std::optional<Instant> since;
        std::string line;
    };
    // The cases sit on the edges of the wording: 59 seconds is still "just now" and 60 becomes "1
    // minute ago". A time 30 seconds ahead also reads "just now", so a clock slightly off never
    // produces a negative age. With no time, the separator goes too.
    const std::vector<Case> cases{
        {std::nullopt, "Blocked by a person"},
        {asOf.addingSeconds(-59), "Blocked by a person \u00B7 since just now"},
        {asOf.addingSeconds(30), "Blocked by a person \u00B7 since just now"},
        {asOf.addingSeconds(-60), "Blocked by a person \u00B7 since 1 minute ago"},
        {asOf.addingSeconds(-3 * 3600), "Blocked by a person \u00B7 since 3 hours ago"},
    };
    for (const auto& item : cases) {
        AgentBlockedSectionDisplay blocked;
        blocked.caption = "Blocked by a person";
        blocked.sinceAt = item.since;
        EXPECT_EQ(AgentBoardLook::blockedCaptionLine(blocked, asOf, calendar), item.line);
    }
}

TEST(AgentBoardLook, FilterWordsFollowTheSelection) {
    AgentProviderFilterDisplay filter;
    filter.options = {{AgentProvider::codex, "Codex"}, {AgentProvider::claude, "Claude"}};
    // With nothing selected there is no title, yet the menu still needs a face, so it falls back
    // to "All agents".
    EXPECT_EQ(AgentBoardLook::filterSelectedTitle(filter), std::nullopt);
    EXPECT_EQ(AgentBoardLook::filterMenuFace(filter), "All agents");
    filter.selected = AgentProvider::claude;
    EXPECT_EQ(AgentBoardLook::filterSelectedTitle(filter), "Claude");
    EXPECT_EQ(AgentBoardLook::filterMenuFace(filter), "Claude");
    // A selection no option names reads as all agents.
    filter.selected = AgentProvider::unknown;
    EXPECT_EQ(AgentBoardLook::filterMenuFace(filter), "All agents");
    EXPECT_EQ(AgentBoardLook::filterChoiceAccessibleName(std::nullopt), "Filter: All agents");
    EXPECT_EQ(AgentBoardLook::filterChoiceAccessibleName(filter.options[0]), "Filter: Codex");
}

TEST(AgentBoardLook, CountsAndChipTitle) {
    // Zero gives an empty string and not "+0".
    EXPECT_EQ(AgentBoardLook::moreCount(0), "");
    EXPECT_EQ(AgentBoardLook::moreCount(3), "+3");
    AgentDoneLaneDisplay::WindowChoice choice;
    choice.selected = AgentDoneWindow::week;
    EXPECT_EQ(AgentBoardLook::doneChipTitle(choice), "Last 7 days");
    EXPECT_EQ(AgentBoardLook::openAccessibleName("Ship it"), "Open Ship it");
}

}  // namespace agent_board_look_tests
}  // namespace dovede
