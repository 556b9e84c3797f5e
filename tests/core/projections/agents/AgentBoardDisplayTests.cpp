/*
 * Checks what an agent board shows, says aloud and when it next needs refreshing. Inputs built
 * from a small world go through Factory::make, which gives either a ready board or the reason it
 * is not ready, while the presentation functions are also called directly for single cards,
 * details and sentences. The collect overloads between the two groups of tests flatten a display
 * into a list of its strings, and the last test searches that list for a hidden task's title. They
 * name the fields by hand, so a text field added to a display has to be added there to be
 * searched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "AgentBoardFixtures.hpp"
#include "core/models/agents/AgentChatLineParts.hpp"
#include "core/projections/agents/AgentBoardDisplayFactory.hpp"
#include "core/projections/agents/AgentCardPresentation.hpp"
#include "core/projections/agents/AgentTaskDetailPresentation.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/time/CivilDate.hpp"

namespace dovede {
namespace agent_board_display_tests {

using namespace testing;
using namespace dovede::testing::snapshots;
using namespace testing::agents;
namespace Factory = AgentBoardDisplayFactory;

// The viewer of the boards built by inputsFor. The literal has to parse, as the optional is
// dereferenced unchecked.
const UUID me = *UUID::parse("bbbbbbbb-0000-4000-8000-000000000001");

// Turns a UTC date and time into an instant by counting days from the Unix epoch: 2 January 1970,
// 01:00 is 1 * 86400 + 3600 = 90000 seconds. The second is a double, so a test can place an event
// between two whole seconds.
Instant utc(int year, int month, int day, int hour, int minute, double second = 0) {
    const std::int64_t days = civil::daysFromCivil(year, month, day);
    return Instant::fromUnixSeconds(static_cast<double>(days * 86400 + hour * 3600 + minute * 60) + second);
}

AgentBoardInputs inputsFor(const World& world) { return boardInputsFor(world, me); }

// A ready board has no such display, and the other availabilities each map to fixed wording. The
// second half checks that make and expansion respect that state even when the world holds a task.
TEST(AgentBoardDisplayTests, NotReadyDisplays) {
    using D = AgentBoardAvailabilityDisplay;
    EXPECT_FALSE(D::notReady(AgentBoardAvailability::ready()));
    EXPECT_EQ(D::notReady(AgentBoardAvailability::loading()),
              D{D::Loading{"Loading agent work. Waiting for a complete project update."}});
    EXPECT_EQ(D::notReady(AgentBoardAvailability::unavailable("")), (D{D::Unavailable{"Agents unavailable", ""}}));
    EXPECT_EQ(D::notReady(AgentBoardAvailability::updateRequired()),
              (D{D::UpdateRequired{"Update required", "This project's agent reports need a newer version of Dovede."}}));
    EXPECT_EQ(D::notReady(AgentBoardAvailability::accessRevoked()),
              (D{D::NoAccess{"Project access unavailable", "Agent work is no longer available to this account."}}));
    // Flooring drops the 0.9 seconds, so asOf falls back to referenceNow exactly.
    const auto notShared = Factory::notShared(WholeSecond::flooring(referenceNow.addingSeconds(0.9)), TimeZone::utc());
    EXPECT_EQ(notShared.asOf, referenceNow);
    EXPECT_FALSE(notShared.ready());
    EXPECT_FALSE(notShared.refreshAfter);
    EXPECT_EQ(notShared.availability, (D{D::Unavailable{"Agents unavailable", "Choose a shared project with Agents enabled."}}));
    // Flooring goes down and not towards zero: half a second before the epoch becomes -1, where
    // cutting off the fraction would give 0.
    EXPECT_EQ(WholeSecond::flooring(Instant::fromUnixMicroseconds(-500000)).date, Instant::fromUnixSeconds(std::int64_t{-1}));

    World world;
    world.agentTask(task("w.1", WorkStatus::inMotion), work());
    AgentBoardInputs inputs = inputsFor(world);
    // The world has a readable running task, but while loading neither the board, a refresh time
    // nor the task's expansion may come from it.
    inputs.availability = AgentBoardAvailability::loading();
    const auto loading = Factory::make(inputs);
    EXPECT_EQ(loading.availability, *D::notReady(AgentBoardAvailability::loading()));
    EXPECT_FALSE(loading.refreshAfter);
    EXPECT_FALSE(Factory::expansion(WorkItemID("w.1"), inputs));
    inputs.availability = AgentBoardAvailability::ready();
    // The report is copied, changed and put back whole. Moving this one time breaks its agreement
    // with the rest of the report.
    AgentWorkState broken = *inputs.agentWork.at(WorkItemID("w.1"));
    broken.semanticUpdatedAt = t(5);
    inputs.agentWork.at(WorkItemID("w.1")) = broken;
    // One report that cannot be read makes the whole board unavailable; the task is not quietly
    // left out.
    EXPECT_EQ(Factory::make(inputs).availability,
              (D{D::Unavailable{"Agents unavailable", "Agent reports could not be read. Refresh this project."}}));
}

// Follows one world through changing inputs: first a provider filter that hides the selected task,
// then an unspecified provider, then no filter. The same inputs object is changed in place, so
// later expectations depend on the earlier assignments.
TEST(AgentBoardDisplayTests, BannerFilterSelectionAndLanes) {
    World world;
    // One task for each lane, from two providers. The finished one ends at t(-4000), which lies
    // outside the two-day window and inside the week used at the end.
    world.agentTask(task("w.claude", WorkStatus::inMotion, t(-5)), running(work("a.c", "C", "claude")))
        .agentTask(task("w.codex", WorkStatus::backlog, t(-5)), work("a.x", "X", "codex"))
        .agentTask(task("w.old", WorkStatus::complete, t(-5000)), done(work("a.d", "D", "claude", t(-5000)), t(-4000)));
    AgentBoardInputs inputs = inputsFor(world);
    // Stale without a last sync: there is a banner, but no time at which the reports were synced.
    inputs.freshness = AgentBoardFreshness::stale(std::nullopt);
    inputs.provider = AgentProvider::claude;
    inputs.selectedTaskID = WorkItemID("w.codex");
    inputs.doneWindow = AgentDoneWindow::twoDays;
    const auto board = Factory::make(inputs);
    const auto* ready = board.ready();
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->staleBanner, "Showing saved reports. Waiting for a project update.");
    EXPECT_FALSE(ready->reportsSyncedAt);
    EXPECT_FALSE(ready->selected);  // the selected Codex task is filtered away
    ASSERT_TRUE(ready->filter);
    // The options come from the board before filtering, so Codex is still offered while Claude is
    // chosen. Their order does not follow the tasks, since the Claude task was added first.
    std::vector<std::string> titles;
    for (const auto& option : ready->filter->options) titles.push_back(option.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Codex", "Claude"}));
    // Index 1 is the Empty alternative. The Codex task in this lane is filtered away, so the lane
    // gives the general text.
    EXPECT_EQ(ready->lanes.backlog.content.value.index(), 1u);
    EXPECT_EQ(ready->lanes.backlog.content, (AgentLaneContent<AgentCardDisplay>{AgentLaneContent<AgentCardDisplay>::Empty{"No tasks"}}));
    // The running Claude task passes the filter and is the one card left in progress.
    EXPECT_EQ(ready->lanes.inProgress.count(), 1);
    // The finished task belongs to Claude and passes the filter, so here it is the window that
    // empties the lane, and the text names the window.
    EXPECT_EQ(ready->lanes.done.content,
              (AgentLaneContent<AgentDoneCardDisplay>{AgentLaneContent<AgentDoneCardDisplay>::Empty{"Nothing finished in the last 2 days"}}));
    // The empty Done lane has no count at all, rather than a count of zero.
    EXPECT_FALSE(ready->lanes.done.count());
    std::vector<std::string> windows;
    for (const auto& option : ready->lanes.done.doneWindow.options) windows.push_back(option.title);
    EXPECT_EQ(windows, (std::vector<std::string>{"Last 24 hours", "Last 2 days", "Last 7 days"}));
    EXPECT_EQ(ready->lanes.done.doneWindow.selected, AgentDoneWindow::twoDays);
    // The lookup finds cards that are shown and does not reach behind the filter.
    EXPECT_TRUE(ready->card(WorkItemID("w.claude")));
    EXPECT_FALSE(ready->card(WorkItemID("w.codex")));

    // Unspecified is offered once chosen; an empty ready board offers no filter.
    inputs.provider = AgentProvider::unknown;
    // The vector is reused, so the titles of the first board have to go before the next ones are
    // added.
    titles.clear();
    const auto unspecified = Factory::make(inputs);
    for (const auto& option : unspecified.ready()->filter->options) titles.push_back(option.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Codex", "Claude", "Unspecified"}));
    World empty;
    AgentBoardInputs emptyInputs = inputsFor(empty);
    // A provider is chosen here too, yet a board without tasks still offers no filter. Its Done
    // lane says "No tasks" and does not mention the window.
    emptyInputs.provider = AgentProvider::codex;
    EXPECT_FALSE(Factory::make(emptyInputs).ready()->filter);
    EXPECT_EQ(Factory::make(emptyInputs).ready()->lanes.done.content,
              (AgentLaneContent<AgentDoneCardDisplay>{AgentLaneContent<AgentDoneCardDisplay>::Empty{"No tasks"}}));

    // The selection shows its detail; a current freshness shows no banner.
    inputs.provider.reset();
    inputs.freshness = AgentBoardFreshness::current(t(-3));
    const auto selected = Factory::make(inputs);
    EXPECT_EQ(selected.ready()->selected->taskID, WorkItemID("w.codex"));
    EXPECT_FALSE(selected.ready()->staleBanner);
    EXPECT_EQ(selected.ready()->reportsSyncedAt, t(-3));
    // The expansion's card is the board's card; the done window plays no part.
    const auto expanded = Factory::expansion(WorkItemID("w.old"), inputs);
    ASSERT_TRUE(expanded);
    // The expansion does obey the provider filter: w.old belongs to Claude, so under Codex it has
    // none.
    inputs.provider = AgentProvider::codex;
    EXPECT_FALSE(Factory::expansion(WorkItemID("w.old"), inputs));
    inputs.provider.reset();
    // The week brings w.old back into the Done lane. Under two days the board would have no card
    // to compare with the expansion's.
    inputs.doneWindow = AgentDoneWindow::week;
    EXPECT_EQ(Factory::make(inputs).ready()->card(WorkItemID("w.old")), expanded->card);
    // A selection whose task is gone resolves to nothing and does not move on to another task.
    EXPECT_EQ(Factory::resolveSelection(WorkItemID("w.removed"), Factory::projection(inputs)), std::nullopt);
    EXPECT_EQ(Factory::resolveSelection(std::nullopt, Factory::projection(inputs)), std::nullopt);
}

// Covers what can change a display by time alone: a card leaving the Done window, a day word
// turning at midnight, and an agent's report becoming stale. Each part isolates one source by
// leaving the others empty, and the last combines two.
TEST(AgentBoardDisplayTests, RefreshAfterCandidates) {
    World world;
    AgentWorkState expiring = done(work(), utc(2026, 3, 1, 10, 0, 0.25));
    world.agentTask(task("w.1", WorkStatus::complete), expiring);
    AgentBoardInputs inputs = inputsFor(world);
    inputs.asOf = utc(2026, 3, 1, 12, 0);
    inputs.doneWindow = AgentDoneWindow::day;
    // Finished on 1 March at 10:00:00.25, the task leaves the one-day window at the same moment on
    // 2 March. Rounding up gives 10:00:01, so a refresh at that time comes after the expiry and
    // not just before it.
    EXPECT_EQ(Factory::make(inputs).refreshAfter, utc(2026, 3, 2, 10, 0, 1));

    // Selected: the done task's day word turns at midnight instead.
    const AgentTaskProjection selectedDone = [&] {
        AgentTaskProjection p;
        p.id = WorkItemID("w.sel");
        p.lane = WorkLane::done;
        p.work = done(work(), utc(2026, 3, 1, 9, 0));
        p.ownerState = AgentOwnerState{AgentOwnerState::Done{utc(2026, 3, 1, 9, 0)}};
        return p;
    }();
    AgentBoardInputs clock = inputs;
    clock.asOf = utc(2026, 3, 1, 15, 0);
    // An empty column has no card that can expire, which leaves the selected task as the one
    // source of a refresh time.
    const AgentDoneColumn noColumn{AgentDoneWindow::day, {}, 0};
    // Changes the completion in the owner state alone, while the work keeps 1 March at 09:00. The
    // differing results below therefore come from the owner state.
    const auto at = [&](Instant completed) {
        AgentTaskProjection p = selectedDone;
        p.ownerState = AgentOwnerState{AgentOwnerState::Done{completed}};
        return Factory::refreshAfter(clock, noColumn, &p);
    };
    // The clock stands at 15:00 on 1 March. A task finished today or yesterday reads differently
    // after the next midnight, so both give 2 March at 00:00.
    EXPECT_EQ(at(utc(2026, 3, 1, 9, 0)), utc(2026, 3, 2, 0, 0));
    EXPECT_EQ(at(utc(2026, 2, 28, 9, 0)), utc(2026, 3, 2, 0, 0));
    // Three days back, the wording no longer turns with the day, so there is nothing to wait for.
    EXPECT_EQ(at(utc(2026, 2, 26, 9, 0)), std::nullopt);
    // A completion that lies ahead of the clock is next affected when its own day begins, 4 March
    // at 00:00.
    EXPECT_EQ(at(utc(2026, 3, 4, 9, 0)), utc(2026, 3, 4, 0, 0));
    // A reopened task counts by its reopen; a shown selected task gives no expiry.
    AgentTaskProjection reopened = selectedDone;
    AgentWorkState reopenedWork = work();
    reopenedWork.reopened = AgentReopened{utc(2026, 3, 1, 8, 0), std::nullopt};
    reopened.work = reopenedWork;
    reopened.ownerState = AgentOwnerState{AgentOwnerState::Reopened{}};
    // The reopening at 08:00 falls on the clock's own day, so its wording turns at the next
    // midnight. The task is passed both as the column's card and as the selection.
    EXPECT_EQ(Factory::refreshAfter(clock, AgentDoneColumn{AgentDoneWindow::day, {reopened}, 1}, &reopened),
              utc(2026, 3, 2, 0, 0));

    // Stale: the first whole second after the last sync plus the allowance.
    AgentTaskProjection stale = selectedDone;
    stale.lane = WorkLane::inProgress;
    stale.work = running(work());
    stale.ownerState = AgentOwnerState{AgentOwnerState::Stale{t(-600), std::nullopt}};
    // Varies the last sync and the clock, and keeps the stale task and the empty column fixed.
    const auto staleAt = [&](Instant lastSync, Instant asOf) {
        AgentBoardInputs i = inputs;
        i.freshness = AgentBoardFreshness::current(lastSync);
        i.asOf = asOf;
        return Factory::refreshAfter(i, noColumn, &stale);
    };
    // 12:00:00.5 plus the allowance of ten minutes is 12:10:00.5, and the first whole second after
    // it is 12:10:01.
    EXPECT_EQ(staleAt(utc(2026, 3, 1, 12, 0, 0.5), utc(2026, 3, 1, 12, 5)), utc(2026, 3, 1, 12, 10, 1));
    // The sum is exactly 12:10:00 here, and the answer is still 12:10:01: the refresh has to come
    // after the limit and not on it.
    EXPECT_EQ(staleAt(utc(2026, 3, 1, 12, 0), utc(2026, 3, 1, 12, 5)), utc(2026, 3, 1, 12, 10, 1));
    // With the clock standing exactly on the limit, the refresh is still ahead.
    EXPECT_EQ(staleAt(utc(2026, 3, 1, 12, 0, 0.5), utc(2026, 3, 1, 12, 10, 0.5)), utc(2026, 3, 1, 12, 10, 1));
    // Once the clock reaches the candidate it no longer counts, so a board made at that second
    // does not ask to be refreshed at the same second again.
    EXPECT_EQ(staleAt(utc(2026, 3, 1, 12, 0, 0.5), utc(2026, 3, 1, 12, 10, 1)), std::nullopt);
    AgentBoardInputs noSync = inputs;
    // Without a last sync there is no time to add the allowance to, so the stale task gives no
    // candidate.
    noSync.freshness = AgentBoardFreshness::stale(std::nullopt);
    EXPECT_EQ(Factory::refreshAfter(noSync, noColumn, &stale), std::nullopt);

    // Several candidates: the earliest, rounded up.
    const auto shown = [](Instant doneAt) {
        AgentTaskProjection p;
        p.lane = WorkLane::done;
        // The ID is taken from the completion time, so two cards finished at different moments get
        // different IDs.
        p.id = WorkItemID("w." + std::to_string(doneAt.microsecondsSinceEpoch));
        p.work = done(work(), doneAt);
        return p;
    };
    // The later completion comes first, so the answer cannot depend on the order of the cards. The
    // earlier one expires at 10:00:00.2 on 2 March, which rounds up to 10:00:01.
    const AgentDoneColumn two{AgentDoneWindow::day,
                              {shown(utc(2026, 3, 1, 10, 0, 0.9)), shown(utc(2026, 3, 1, 10, 0, 0.2))}, 2};
    EXPECT_EQ(Factory::refreshAfter(inputs, two, nullptr), utc(2026, 3, 2, 10, 0, 1));
    // No card, no selection and so no refresh time.
    EXPECT_EQ(Factory::refreshAfter(inputs, noColumn, nullptr), std::nullopt);
}

// The chat line joins the provider, the chat's name and the app it runs in. Most cases turn on
// whether the app merely repeats the provider: then it is DetailOnly, otherwise Both.
TEST(AgentBoardDisplayTests, ChatLineVariants) {
    const auto line = [](std::optional<std::string> provider, std::optional<std::string> chat,
                         std::optional<std::string> environment, bool withSession = true) {
        const AgentExecutor executor{"a", "Label", std::move(provider)};
        // No session at all is kept apart from a session that reported neither a chat name nor an
        // app.
        std::optional<AgentSession> s;
        if (withSession) s = session(sessionA, t(0), std::move(chat), std::move(environment));
        return AgentCardPresentation::chatLine(executor, s);
    };
    using L = AgentChatLineDisplay;
    const auto bare = line(std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_EQ(bare, (L{AgentProvider::unknown, "Agent", L::Unreported{"This chat hasn\u2019t reported a name"}, L::NoApp{},
                       "Agent", "Provider not specified in this report"}));
    // Provider names are matched with their case: "Codex" is not "codex" and falls to Other. The
    // app "Codex" then no longer repeats the provider's title, so it is shown in both places.
    const auto capital = line("Codex", std::nullopt, "Codex");
    EXPECT_EQ(capital.provider, AgentProvider::other);
    EXPECT_EQ(capital.providerTitle, "Other");
    EXPECT_EQ(capital.tooltip, "Reported agent provider and chat");
    EXPECT_EQ(capital.app, L::App{L::Both{"Codex"}});
    // The app repeats the provider's title, so it is left to the detail. The spoken text still
    // names both.
    const auto codex = line("codex", "Fix login", "Codex");
    EXPECT_EQ(codex.app, L::App{L::DetailOnly{"Codex"}});
    EXPECT_EQ(codex.spoken, "Codex, Fix login, Codex");
    // The comparison ignores case and drops the part in brackets, so this counts as the provider's
    // name followed by another word.
    EXPECT_EQ(line("claude", std::nullopt, "CLAUDE Code (beta)").app, L::App{L::DetailOnly{"CLAUDE Code"}});
    // A hyphen does not end the provider's name as a space does, so this app is not taken for a
    // repeat.
    EXPECT_EQ(line("claude", std::nullopt, "claude-code").app, L::App{L::Both{"claude-code"}});
    // Starting with the same letters is not enough; the provider's name has to stand as a word of
    // its own.
    EXPECT_EQ(line("claude", std::nullopt, "Claudette").app, L::App{L::Both{"Claudette"}});
    EXPECT_EQ(line("codex", std::nullopt, "VS Code").app, L::App{L::Both{"VS Code"}});
    // The title of the provider "other" says nothing about the app, so even an equal text is shown
    // in both places.
    EXPECT_EQ(line("other", std::nullopt, "Other").app, L::App{L::Both{"Other"}});
    const auto titled = line("claude", "Refactor", std::nullopt);
    EXPECT_EQ(titled.name, L::Name{L::Reported{"Refactor"}});
    EXPECT_EQ(titled.app, L::App{L::NoApp{}});
    // Without an app the sentence ends after the chat's name, with no comma left over.
    EXPECT_EQ(titled.spoken, "Claude, Refactor");
    // Asks the parts directly: without a session there is no app, even in the detail style that
    // shows the most.
    const auto parts = AgentChatLineParts::of(AgentExecutor{"a", "L", std::string("codex")}, std::nullopt);
    EXPECT_EQ(parts.appFor(AgentChatLineParts::Style::detail), std::nullopt);
}

// The spoken sentence has a fixed order: title, state, outputs, chat, last report, caption, what
// it comes after, phases. A part that is absent leaves no gap and no extra full stop.
TEST(AgentBoardDisplayTests, SpokenCardTexts) {
    const ZonedCalendar calendar(TimeZone::utc(), "en_US");
    // The spoken text is the one part of the chat line that the expected sentences contain, so the
    // rest stays at its defaults.
    AgentChatLineDisplay chat;
    chat.spoken = "Codex";
    const auto state = [](AgentOwnerState s) { return AgentStateDisplay::of(s); };
    const auto sentence = [&](AgentStateDisplay s, std::optional<AgentEvidence> evidence,
                              std::optional<std::string> caption, std::optional<AgentAfterLineDisplay> after,
                              std::optional<std::string> phases) {
        return AgentCardPresentation::spoken("Ship", s, evidence, chat, "Last report X", caption, after, phases);
    };
    // Evidence that is nullopt is not mentioned. Evidence that is present but empty, as in the
    // next case, is spoken as "No outputs reported".
    EXPECT_EQ(sentence(state({AgentOwnerState::Working{}}), std::nullopt, std::nullopt, std::nullopt, std::nullopt),
              "Ship. Working. Codex. Last report X");
    EXPECT_EQ(sentence(state({AgentOwnerState::Blocked{"keys"}}), AgentEvidence{}, std::string("Tagged by A"),
                       AgentAfterLineDisplay{"After: Prep", 0}, std::string("1 of 2 phases")),
              "Ship. Blocked, keys. No outputs reported. Codex. Last report X. Tagged by A. After: Prep. 1 of 2 phases");
    // The 2 counts further tasks beyond the one named, and is spoken as "and 2 more".
    EXPECT_EQ(sentence(state({AgentOwnerState::Done{}}), AgentEvidence{{"Pull request", "File", "Doc"}}, std::nullopt,
                       AgentAfterLineDisplay{"After: Prep", 2}, std::nullopt),
              "Ship. Done. Pull request, File, Doc. Codex. Last report X. After: Prep, and 2 more");
    EXPECT_FALSE(state({AgentOwnerState::Done{}}).heading);
    EXPECT_FALSE(state({AgentOwnerState::Queued{}}).heading);
    EXPECT_EQ(state({AgentOwnerState::Queued{}}).word, "Queued");
    // Three kinds of output: the first two are shown, the 1 counts the one left over, and the
    // spoken text lists all three.
    EXPECT_EQ(AgentCardPresentation::evidence(AgentEvidence{{"A", "B", "C"}}),
              (AgentEvidenceDisplay{AgentEvidenceDisplay::Reported{"A \u00b7 B", 1, "A, B, C"}}));
    EXPECT_EQ(AgentCardPresentation::evidence(AgentEvidence{}),
              (AgentEvidenceDisplay{AgentEvidenceDisplay::None{"No outputs reported"}}));

    // A card in Backlog never speaks of outputs.
    AgentTaskProjection backlog = AgentTaskProjection::make({.id = WorkItemID("w.1"), .title = "Ship", .work = work()});
    // The work is copied, given an output and put back. The output's kind would be spoken as "Pull
    // request", the text searched for below.
    AgentWorkState withOutput = *backlog.work;
    withOutput.outputs.push_back(AgentOutput{"o", "PR", "pull_request", AgentOutputLocator::web("https://x.test")});
    backlog.work = withOutput;
    EXPECT_EQ(AgentCardPresentation::card(backlog, calendar).spoken.find("Pull request"), std::string::npos);

    // A card is copied into its lane and each selection: a reason or summary pasted pages
    // long reaches its state line, and what it reads aloud, as its start only.
    const std::string longText(250'000, 'r');
    // Blocked and Failed both carry free text as their referent, so each has to be cut.
    const std::vector<AgentOwnerState> longReferents{AgentOwnerState{AgentOwnerState::Blocked{longText}},
                                                      AgentOwnerState{AgentOwnerState::Failed{longText}}};
    for (const auto& owner : longReferents) {
        AgentTaskProjection task = backlog;
        task.ownerState = owner;
        const auto card = AgentCardPresentation::card(task, calendar);
        ASSERT_TRUE(card.state.referent) << card.state.word;
        // The referent is compared with the same shortening that lists use, so a different way of
        // cutting it fails here.
        EXPECT_EQ(*card.state.referent, ShownText::elided(longText)) << card.state.word;
        // The sentence carries the referent along with the title and other parts. The bound leaves
        // room for those but is exceeded if the 250,000 letters come through uncut.
        EXPECT_LT(card.spoken.size(), 4 * ShownText::rowLength) << card.state.word;
    }
}

// Builds one finished task with nearly every kind of section, then checks their order, their rows
// and the controls. A bare task at the end shows what is left out when there is nothing to say.
TEST(AgentBoardDisplayTests, DetailSectionsInOrderAndControls) {
    const ZonedCalendar calendar(TimeZone::utc(), "en_US");
    AgentWorkState w = done(work("a.1", "Nova", "codex"), t(-10), std::string("Shipped"));
    // Two attempts have been used and the execution names the second, which is where "Attempt 2"
    // in the footer and the stop control's ID come from.
    w.usedAttemptIDs = {"attempt.1", "attempt.2"};
    w.execution = AgentExecution::finished("attempt.2", 2, t(-30), t(-10), AgentAttemptOutcome::succeeded, std::nullopt);
    w.plan = AgentPlan{"", {{"c.1", "Build", AgentCheckpointStatus::completed}, {"c.2", "Test", AgentCheckpointStatus::working}},
                       AgentCheckpointCoverage::complete};
    // Three kinds of locator: a plain web link, a web link that carries a user name and password,
    // and an attachment.
    w.outputs = {AgentOutput{"o.1", "PR", "pull_request", AgentOutputLocator::web("https://example.com/pr/1")},
                 AgentOutput{"o.2", "Log", "file", AgentOutputLocator::web("https://user:pw@example.com/log")},
                 AgentOutput{"o.3", "Spec", "doc", AgentOutputLocator::attachment("attachment.1")}};
    AgentTaskProjection task = AgentTaskProjection::make({.id = WorkItemID("w.1"), .title = "Ship", .summary = "",
                                                          .lane = WorkLane::done, .work = w,
                                                          .assumptions = {{AssumptionID("a.1"), "Holds", "Challenged", true}},
                                                          .coordination = {AgentCoordinationProjection{
                                                              WorkItemID("w.0"), "Source", "Ship", request(7, "w.1"),
                                                              false, false}},
                                                          .blocker = AgentBlockerProjection::make(
                                                              BlockerKind::review, std::string("Ana"), std::string("why"), t(-50),
                                                              {AgentMentionTarget{AgentMentionTarget::HiddenTask{}}})});
    // Tags and links are added after make. The task it comes after is hidden and the one that
    // needs it is visible, so both forms of a link are covered.
    task.tags.push_back(AgentTagProjection{WorkItemID("w.2"), "Other", "agent.b", "Beta", AgentTagProjection::Blocker{}});
    task.after.push_back(AgentTaskLink::hidden(WorkItemID("w.secret")));
    task.neededBy.push_back(AgentTaskLink{WorkItemID("w.3"), "Next", TaskSurfaceKind::tasks, "Backlog", false});

    const auto detail = AgentTaskDetailPresentation::detail(task, true, true, t(-1), referenceNow, calendar);
    // The summary was given as an empty string, and the detail has none.
    EXPECT_FALSE(detail.summary);
    // Each number is the position of a section's type in the variant, so reordering those types
    // changes the expected list. The numbers left out, 1, 4 and 9, are the requests, latest
    // progress and no-outputs sections.
    std::vector<std::size_t> kinds;
    for (const auto& section : detail.sections) kinds.push_back(section.value.index());
    // tagged, blocked, result, phases, after, neededBy, outputs, assumptions, agentMessages
    EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 2, 3, 5, 6, 7, 8, 10, 11}));
    // The index here is the place in the list above and not the variant's number: outputs are
    // seventh in the list but alternative 8. A wrong pairing makes std::get throw.
    const auto& outputs = std::get<AgentDetailSection::Outputs>(detail.sections[6].value).rows;
    EXPECT_EQ(outputs[0].target, AgentOutputDisplay::Target{AgentOutputDisplay::Web{"https://example.com/pr/1"}});
    // The link with a user name and password in it is not offered for opening, although it is a
    // web link like the first.
    EXPECT_EQ(outputs[1].target,
              AgentOutputDisplay::Target{AgentOutputDisplay::Unavailable{"This attachment is not available to open here."}});
    EXPECT_EQ(outputs[0].kindTitle, "Pull request");
    const auto& phases = std::get<AgentDetailSection::Phases>(detail.sections[3].value).rows;
    // A completed phase shows no status in words, but the spoken text still gives it.
    EXPECT_FALSE(phases[0].visibleStatusTitle);
    EXPECT_EQ(phases[0].spoken, "Build, Completed");
    EXPECT_EQ(std::get<AgentDetailSection::After>(detail.sections[4].value).links[0],
              AgentTaskLinkDisplay{AgentTaskLinkDisplay::Hidden{"A task you can't see"}});
    EXPECT_EQ(std::get<AgentTaskLinkDisplay::Visible>(std::get<AgentDetailSection::NeededBy>(detail.sections[5].value).links[0].value).spoken,
              "Next, You, Backlog");
    const auto& message = std::get<AgentDetailSection::AgentMessages>(detail.sections[8].value).rows[0];
    // The ID joins the source task and the request, so requests from different tasks do not
    // collide in one list.
    EXPECT_EQ(message.id, "w.0/" + requestID(7));
    EXPECT_EQ(message.heading, "From Source \u00b7 Pending");
    EXPECT_EQ(message.openTaskID, WorkItemID("w.0"));
    EXPECT_EQ(std::get<AgentDetailSection::Assumptions>(detail.sections[7].value).rows[0].line,
              "Challenged \u00b7 Blocks this task");
    const auto& blocked = std::get<AgentDetailSection::Blocked>(detail.sections[1].value).blocked;
    EXPECT_EQ(blocked.caption, "Review");
    EXPECT_EQ(blocked.waitingOnPerson, "Waiting on \u2068Ana\u2069");
    // The mention points at a hidden task, so it becomes plain text without a title or a task to
    // open.
    EXPECT_EQ(blocked.mentions[0], AgentMentionDisplay{AgentMentionDisplay::Text{"On another task"}});

    // The done task the viewer may reopen gets the reopen slot; otherwise the note alone.
    const auto* reopen = std::get_if<AgentStateSlotDisplay::Reopen>(&detail.stateSlot.value);
    // The assertion stops the test before the pointer is used; the note it holds is compared again
    // further down.
    ASSERT_NE(reopen, nullptr);
    EXPECT_EQ(reopen->reopen.noteLimit, 2000);
    // The completion time is the one the work was finished with, t(-10).
    EXPECT_EQ(reopen->reopen.completedAt, t(-10));
    EXPECT_EQ(reopen->reopen.confirmBody,
              "It moves back to In Progress, still held by Codex (Nova). Only that agent can start it again. It sees "
              "your note the next time it reads the task; Dovede can\u2019t message the chat.");
    // With both permissions off the same task loses the reopen form and the stop control. The note
    // stays word for word the same.
    const auto noReopen = AgentTaskDetailPresentation::detail(task, false, false, t(-1), referenceNow, calendar);
    EXPECT_EQ(noReopen.stateSlot, AgentStateSlotDisplay{AgentStateSlotDisplay::Note{reopen->note}});
    EXPECT_FALSE(noReopen.stop);
    ASSERT_TRUE(detail.stop);
    // The control names the attempt it would stop, taken from the execution, so it cannot be
    // confused with the earlier attempt.1.
    EXPECT_EQ(detail.stop->attemptID, "attempt.2");
    EXPECT_EQ(detail.stop->confirmTitle, "Stop Codex\u2019s attempt?");
    // Nine characters are the length of "Reported " with its space. The time that follows is left
    // out of the comparison.
    EXPECT_EQ(detail.footer.text.substr(0, 9), "Reported ");
    EXPECT_NE(detail.footer.text.find(" \u00b7 Nova \u00b7 Attempt 2"), std::string::npos);

    // Outside Done, no outputs means no outputs section; nothing at all means no sections.
    AgentTaskProjection bare = AgentTaskProjection::make({.id = WorkItemID("w.9"), .summary = "  ", .work = work()});
    const auto bareDetail = AgentTaskDetailPresentation::detail(bare, true, true, std::nullopt, referenceNow, calendar);
    EXPECT_TRUE(bareDetail.sections.empty());
    EXPECT_EQ(bareDetail.summary, "  ");
    EXPECT_FALSE(bareDetail.stop);  // no attempt was ever started
    EXPECT_EQ(bareDetail.footer.text.find("Attempt"), std::string::npos);
    // The lane alone changes. In Done the lack of outputs is worth saying, so the same task now
    // ends with a section for it.
    bare.lane = WorkLane::done;
    EXPECT_EQ(AgentTaskDetailPresentation::sections(bare).back(),
              AgentDetailSection{AgentDetailSection::NoOutputs{"No outputs reported"}});
}

}  // namespace agent_board_display_tests

// Every text of a display, found by walking all of its fields. Declared in the namespace of
// the records, where the walk over lists, optionals and cases finds each overload.
using Texts = std::vector<std::string>;
// Strings enter the list here and nowhere else; the other overloads lead to this one. It has to
// come before the templates, because a call with standard library arguments is not looked up in
// this namespace when a template is instantiated.
void collect(const std::string& text, Texts& out) { out.push_back(text); }
template <typename T>
void collect(const std::optional<T>& value, Texts& out) {
    // An empty optional adds nothing, so callers can pass optional fields without a check.
    if (value) collect(*value, out);
}
template <typename T>
void collect(const std::vector<T>& values, Texts& out) {
    for (const auto& value : values) collect(value, out);
}
// Passes the case that is held to its own overload. std::visit needs a match for each case of the
// variant, so a new case without an overload does not compile.
template <typename... Cases>
void collect(const std::variant<Cases...>& value, Texts& out) {
    std::visit([&](const auto& c) { collect(c, out); }, value);
}
void collect(const AgentChatLineDisplay::Reported& v, Texts& out) { collect(v.text, out); }
void collect(const AgentChatLineDisplay::Unreported& v, Texts& out) { collect(v.detailText, out); }
void collect(const AgentChatLineDisplay::DetailOnly& v, Texts& out) { collect(v.text, out); }
void collect(const AgentChatLineDisplay::Both& v, Texts& out) { collect(v.text, out); }
// Has no text to add, but the variant of apps needs an overload for it.
void collect(const AgentChatLineDisplay::NoApp&, Texts&) {}
void collect(const AgentCardDisplay& card, Texts& out) {
    collect(card.title.str(), out);
    // The title is not a plain std::string, so its text is read first. The loop goes over pointers
    // to avoid copying the strings.
    for (const auto* text : {&card.lastReportText, &card.chatLine.providerTitle, &card.chatLine.spoken,
                             &card.chatLine.tooltip, &card.state.word, &card.spoken}) {
        collect(*text, out);
    }
    collect(card.chatLine.name, out);
    collect(card.chatLine.app, out);
    collect(card.state.heading, out);
    collect(card.state.referent, out);
    // The owner state is kept inside the displayed state and has a referent of its own, so it is
    // searched besides the shown one.
    collect(card.state.state.referent(), out);
    collect(card.taggedCaption, out);
    // The number of further tasks is not text, so the title is the part that is read.
    if (card.after) collect(card.after->title, out);
    collect(card.phaseCount, out);
}
void collect(const AgentTaskLinkDisplay::Visible& link, Texts& out) {
    for (const auto* text : {&link.title, &link.status, &link.spoken}) collect(*text, out);
}
void collect(const AgentTaskLinkDisplay::Hidden& link, Texts& out) { collect(link.displayTitle, out); }
void collect(const AgentTaskLinkDisplay& link, Texts& out) { collect(link.value, out); }
void collect(const AgentMentionDisplay::Task& m, Texts& out) {
    collect(m.caption, out);
    collect(m.title, out);
    collect(m.spoken, out);
}
void collect(const AgentMentionDisplay::Text& m, Texts& out) { collect(m.text, out); }
void collect(const AgentMentionDisplay& m, Texts& out) { collect(m.value, out); }
// The row's ID is collected along with its texts, so a title that slipped into an ID would be
// found as well.
void collect(const AgentDetailSection::Tagged& s, Texts& out) {
    for (const auto& r : s.rows) {
        for (const auto* text : {&r.id, &r.sourceTitle, &r.sentence, &r.spoken}) collect(*text, out);
    }
}
void collect(const AgentDetailSection::Requests& s, Texts& out) {
    for (const auto& r : s.rows) {
        collect(r.id, out);
        collect(r.prompt, out);
    }
}
// The mentions are a list of variants, so this passes through the list, the mention and the case
// it holds.
void collect(const AgentDetailSection::Blocked& s, Texts& out) {
    collect(s.blocked.caption, out);
    collect(s.blocked.waitingOnPerson, out);
    collect(s.blocked.reason, out);
    collect(s.blocked.mentions, out);
}
void collect(const AgentDetailSection::Result& s, Texts& out) { collect(s.text, out); }
void collect(const AgentDetailSection::LatestProgress& s, Texts& out) {
    collect(s.text, out);
    // The phase is optional and a plain record without an overload, so it is checked and opened
    // here.
    if (s.phase) {
        collect(s.phase->title, out);
        collect(s.phase->caption, out);
    }
}
void collect(const AgentDetailSection::Phases& s, Texts& out) {
    for (const auto& r : s.rows) {
        collect(r.title, out);
        collect(r.visibleStatusTitle, out);
        collect(r.spoken, out);
    }
}
void collect(const AgentDetailSection::After& s, Texts& out) { collect(s.links, out); }
void collect(const AgentDetailSection::NeededBy& s, Texts& out) { collect(s.links, out); }
void collect(const AgentDetailSection::Outputs& s, Texts& out) {
    for (const auto& r : s.rows) {
        collect(r.title, out);
        collect(r.kindTitle, out);
    }
}
void collect(const AgentDetailSection::NoOutputs& s, Texts& out) { collect(s.text, out); }
void collect(const AgentDetailSection::Assumptions& s, Texts& out) {
    for (const auto& r : s.rows) {
        for (const auto* text : {&r.id, &r.title, &r.line}) collect(*text, out);
    }
}
// Covers both halves of an exchange: the prompt, and an answer that may not have come yet.
void collect(const AgentDetailSection::AgentMessages& s, Texts& out) {
    for (const auto& r : s.rows) {
        for (const auto* text : {&r.id, &r.heading, &r.prompt}) collect(*text, out);
        collect(r.answer, out);
    }
}
// Unwraps the variant, so a list of sections can be walked by the template for vectors.
void collect(const AgentDetailSection& section, Texts& out) { collect(section.value, out); }
// Walks the whole detail of one task, from the summary and controls to the footer and its tooltip.
void collect(const AgentTaskDetailDisplay& detail, Texts& out) {
    collect(detail.summary, out);
    if (detail.reopenLine) {
        collect(detail.reopenLine->text, out);
        collect(detail.reopenLine->note, out);
    }
    // The slot holds one alternative at a time, so at most one of these two checks adds text.
    if (const auto* note = std::get_if<AgentStateSlotDisplay::Note>(&detail.stateSlot.value)) collect(note->text, out);
    if (const auto* reopen = std::get_if<AgentStateSlotDisplay::Reopen>(&detail.stateSlot.value)) {
        collect(reopen->note, out);
        collect(reopen->reopen.confirmBody, out);
    }
    if (detail.stop) {
        collect(detail.stop->confirmTitle, out);
        collect(detail.stop->row, out);
    }
    collect(detail.waitingOn, out);
    collect(detail.sections, out);
    collect(detail.footer.text, out);
    collect(detail.footer.tooltip, out);
}
// A finished card is an ordinary card with evidence beside it, so the card's own overload does
// most of the work.
void collect(const AgentDoneCardDisplay& card, Texts& out) {
    collect(card.card, out);
    collect(card.evidence.value, out);
}
// The spoken text is collected too, because it can list outputs that the shown text leaves out.
void collect(const AgentEvidenceDisplay::Reported& e, Texts& out) {
    collect(e.shown, out);
    collect(e.spoken, out);
}
void collect(const AgentEvidenceDisplay::None& e, Texts& out) { collect(e.text, out); }
// The entry point for a whole board: the banner, the filter, the cards of the three lanes and the
// detail of the selected task.
void collect(const AgentReadyBoardDisplay& ready, Texts& out) {
    collect(ready.staleBanner, out);
    if (ready.filter) {
        for (const auto& option : ready.filter->options) collect(option.title, out);
    }
    collect(ready.lanes.backlog.content.cards(), out);
    collect(ready.lanes.inProgress.content.cards(), out);
    collect(ready.lanes.done.content.cards(), out);
    if (ready.selected) collect(ready.selected->detail, out);
}

namespace agent_board_display_tests {

TEST(AgentBoardDisplayTests, WaitingOnNamesTheHolderIsolatedAndBounded) {
    // The holder's name (her told-apart text where another shares it) is someone else's
    // text set into the app's sentence: it must not reorder the sentence, hide a control,
    // or be laid out whole when a page was pasted as a name.
    const ZonedCalendar calendar(TimeZone::utc(), "en_US");
    // Long enough that a name passed through whole would break the size limit checked at the end.
    const std::string longName(50'000, 'a');
    struct Case {
        std::string name;
        std::string expected;
    };
    // Ordinary punctuation in a name stays as it is. The control that turns the writing direction
    // and the line break are replaced by their code points in brackets, so they can be seen and
    // have no effect.
    const std::vector<Case> cases{
        {"Ann Rivera (bob.stone@example.com)", "Waiting on \u2068Ann Rivera (bob.stone@example.com)\u2069"},
        {"\u202Emoc.elpmaxe", "Waiting on \u2068[U+202E]moc.elpmaxe\u2069"},
        {"Ann\nRivera", "Waiting on \u2068Ann[U+000A]Rivera\u2069"},
    };
    // Goes through the real sections to find the blocked one. If the section or the person is
    // missing it returns an empty string, which matches no expected text.
    auto waitingOn = [&](const std::string& name) {
        AgentTaskProjection task = AgentTaskProjection::make(
            {.id = WorkItemID("w.1"), .title = "Ship", .work = work(),
             .blocker = AgentBlockerProjection::make(BlockerKind::review, name, std::nullopt, t(-50), {})});
        for (const auto& section : AgentTaskDetailPresentation::sections(task)) {
            if (const auto* blocked = std::get_if<AgentDetailSection::Blocked>(&section.value)) {
                return blocked->blocked.waitingOnPerson.value_or("");
            }
        }
        return std::string();
    };
    for (const auto& c : cases) EXPECT_EQ(waitingOn(c.name), c.expected) << c.name;
    const std::string shown = waitingOn(longName);
    // Four bytes is the longest a UTF-8 character can be. The 32 leaves room for "Waiting on ",
    // the two isolation marks and the ellipsis, which take 20 bytes together.
    EXPECT_LT(shown.size(), IsolatedText::boundedLength * 4 + 32);
    // The ellipsis stands before the closing mark, so cutting the name does not lose the mark that
    // ends the isolation.
    EXPECT_TRUE(shown.ends_with("\u2026\u2069"));
}

// Points at one hidden task from many directions, then selects each visible task in turn and
// searches the texts of the whole board. Neither the hidden title nor its agent's label may appear
// in any of them.
TEST(AgentBoardDisplayTests, AHiddenTaskNeverLendsItsTitle) {
    const std::string secret = "Top secret merger";
    World world;
    // The false keeps this task from the viewer, and its title is the text searched for below.
    world.item(task("w.secret", WorkStatus::inMotion, referenceNow, secret), false);
    // The hidden task has a report of its own, so its agent's label could leak as well as its
    // title.
    world.agentWork.emplace(WorkItemID("w.secret"), running(work("agent.s", "Secret agent")));
    // One task per owner state, each pointing at the hidden task where it can.
    const std::vector<std::string> ids{"w.needs", "w.blocked", "w.done", "w.available", "w.reopened", "w.failed",
                                       "w.cancelled", "w.stale", "w.waiting", "w.working", "w.testing", "w.deploying",
                                       "w.planning", "w.other", "w.started", "w.queued", "w.idle"};
    for (const auto& id : ids) {
        // Each task starts as a running report, and the branches below turn it into the state its
        // ID is named for. The order matters: whole replacements come first, and the activity,
        // session and requests are added afterwards.
        AgentWorkState state = running(work("agent." + id, "Label " + id, "codex", t(-30)));
        WorkStatus status = WorkStatus::inMotion;
        if (id == "w.done") {
            state = done(work("agent.d", "D"), t(-20));
            status = WorkStatus::complete;
        }
        // A report with a claimant that its agent has given up, and no attempt running.
        if (id == "w.available") {
            state = work("agent.av", "Av");
            state.unclaimed = AgentUnclaimed::from(AgentUnclaimed::How::agentReleased);
        }
        // The work was finished before it was reopened, so the times run from t(-120) through
        // t(-100) to t(-80).
        if (id == "w.reopened") {
            state = finished(work(), AgentAttemptOutcome::succeeded, std::nullopt, t(-120), t(-100));
            state.reopened = AgentReopened{t(-80), std::string("again")};
        }
        if (id == "w.failed") state = finished(work(), AgentAttemptOutcome::failed);
        if (id == "w.cancelled") state = finished(work(), AgentAttemptOutcome::cancelled);
        // The last report is from t(-30), so a promise to report within 15 minutes has been
        // missed.
        if (id == "w.stale") state.reportWithinMinutes = 15;
        // The needs and blocked tasks are given the ordinary "working", because their state comes
        // from the assumption and the blocker added after the loop.
        const std::map<std::string, std::string> activities{
            {"w.waiting", "waiting"}, {"w.working", "working"}, {"w.testing", "testing"}, {"w.deploying", "deploying"},
            {"w.planning", "planning"}, {"w.other", "reviewing"}, {"w.needs", "working"}, {"w.blocked", "working"}};
        if (auto a = activities.find(id); a != activities.end()) state.activity = a->second;
        // The hidden task is what this one waits for, so the waiting text itself has to do without
        // its title.
        if (id == "w.waiting") state.waitingOn = AgentWaitingOn::task("w.secret");
        // Queued and idle share the same report without an attempt. The status tells them apart:
        // the next line puts queued in the backlog and leaves idle in motion.
        if (id == "w.queued" || id == "w.idle") state = work("agent.q", "Q");
        if (id == "w.queued") status = WorkStatus::backlog;
        state.session = session(sessionA, state.lastReportedAt);
        // Requests go on running tasks only and name the hidden task. The number is the length of
        // the ID, 7 for "w.needs", so several tasks share one.
        if (state.execution.isRunning()) state.requests = std::vector{request(static_cast<int>(id.size()), "w.secret")};
        WorkItem item = task(id, status, t(-40));
        // Every visible task depends on the hidden one, so each has a link to it to show.
        item.dependencyIDs = {WorkItemID("w.secret")};
        world.agentTask(item, state);
    }
    Blocker blocker = testing::snapshots::blocker(BlockerKind::dependency, "held");
    // The reason for the block mentions both the hidden task and its agent, the two names that
    // must not appear.
    blocker.mentions = std::vector{AgentMention::task("w.secret"), AgentMention::agent("agent.s")};
    world.builder.block("w.blocked", blocker);
    // The assumption touches a visible and a hidden task at once, and it is the source of the
    // needs state.
    auto a = assumption("a.1", AssumptionState::challenged(ChallengeType::soft), {WorkItemID("w.needs"), WorkItemID("w.secret")});
    a.mentions = std::vector{AgentMention::task("w.needs")};
    world.builder.add(a);
    // The hidden task is read back from the snapshot, so its title and status are kept, and is
    // added again with a dependency on w.needs. This gives the link in the other direction: a
    // visible task needed by a hidden one.
    WorkItem dependent = world.builder.snapshot().workItems.at(WorkItemID("w.secret"));
    dependent.dependencyIDs = {WorkItemID("w.needs")};
    world.builder.add(dependent);

    AgentBoardInputs inputs = inputsFor(world);
    // Puts the question about the assumption in front of the viewer, which is what w.needs is
    // waiting on.
    inputs.headsUp = HeadsUpRows{ReplyViewer{inputs.viewer, std::nullopt},
                                 {HeadsUpItem(HeadsUpItem::Ref::assumption(AssumptionID("a.1")), HeadsUpItemKind::assumption,
                                              HeadsUpSentence(), std::nullopt, std::string("Is it so?"), {}, std::nullopt, 0)}};
    inputs.freshness = AgentBoardFreshness::current(referenceNow);
    std::set<std::string> states;
    for (const auto& id : ids) {
        // Selecting the task adds its detail to the display, so the search covers its sections and
        // not the card alone.
        inputs.selectedTaskID = WorkItemID(id);
        const auto board = Factory::make(inputs);
        const auto* ready = board.ready();
        ASSERT_NE(ready, nullptr);
        ASSERT_TRUE(ready->selected) << id;
        // Without a selection the detail would not be searched, and the test would pass without
        // having looked.
        const auto card = ready->card(WorkItemID(id));
        ASSERT_TRUE(card) << id;
        states.insert(card->state.word);
        Texts texts;
        collect(*ready, texts);
        for (const auto& text : texts) {
            // The ID and the text are printed on failure, which tells which state let the name
            // through.
            EXPECT_EQ(text.find(secret), std::string::npos) << id << ": " << text;
            EXPECT_EQ(text.find("Secret agent"), std::string::npos) << id << ": " << text;
        }
    }
    // There are 17 tasks, and 17 different state words show that each one reached a state of its
    // own. If two fell together, a state would go unsearched without any other check failing.
    EXPECT_EQ(states.size(), 17u);
}

}  // namespace agent_board_display_tests
}  // namespace dovede
