/*
 * Turns one set of agent board inputs into what the agents board shows: filter, lanes, cards,
 * selected task and the instant at which the display next goes out of date. Heads-up rows come
 * first, then the actions those rows support, then the task projection built from both. The
 * display path builds into an `AgentBoardKept`, whose entries hold the task records and their
 * finished cards, so lanes are sorted by pointer and cards are shared with the display. The
 * projection and expansion paths build without kept state. Time is read from `inputs.asOf`, not
 * from a clock, so equal inputs describe the same moment.
 */
#include "core/projections/agents/AgentBoardDisplayFactory.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/agents/AgentCardPresentation.hpp"
#include "core/projections/agents/AgentOwnership.hpp"
#include "core/projections/agents/AgentTaskDetailPresentation.hpp"
#include "core/projections/agents/AgentTaskProjectionFactory.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede::AgentBoardDisplayFactory {

namespace {

// Rows already in the inputs win and are copied as they are. Otherwise they are made from the
// snapshot for the viewer's person, and a viewer without a person gets no rows.
std::vector<HeadsUpItem> headsUpItems(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot) {
    if (inputs.headsUp) return inputs.headsUp->items;
    const auto person = inputs.viewer.person();
    if (!person) return {};
    return HeadsUpProjectionFactory::items(snapshot, *person, inputs.asOf, inputs.ownership.blockerOwnerNames);
}

// The projection's input over the board's inputs; `actions` (what answering each heads-up
// row does) is read by reference and must outlive it.
AgentTaskProjectionFactory::BoardInput boardInput(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot,
                                                  const std::unordered_map<std::string, AgentAttentionAction>& actions,
                                                  std::vector<HeadsUpItem> items) {
    // `toldApartNames` is handed over as a pointer into `inputs`, so the inputs have to outlive
    // this value too, just like `actions`.
    return AgentTaskProjectionFactory::BoardInput{
        .snapshot = snapshot,
        .agentWork = inputs.agentWork,
        .eligibleIDs = inputs.eligibleIDs,
        .viewerID = inputs.viewer.person(),
        .now = inputs.asOf,
        .availability = inputs.availability,
        .isStale = inputs.freshness.isStale(),
        .reportsKnownAt = inputs.freshness.lastSync(),
        .supportedActions = actions,
        .headsUpItems = std::move(items),
        .toldApartNames = &inputs.toldApartNames,
    };
}

// Whether the task can be reopened or stopped is settled here through the ownership rules, and the
// presentation receives only the two answers.
AgentTaskDetailDisplay detail(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot,
                              const AgentTaskProjection& task, const ZonedCalendar& calendar) {
    const bool canReopen = AgentOwnership::canReopen(task, inputs.availability, inputs.viewer, snapshot, inputs.ownership);
    const bool canStop = AgentOwnership::canStop(task, inputs.availability, inputs.viewer, snapshot, inputs.ownership);
    return AgentTaskDetailPresentation::detail(task, canReopen, canStop, inputs.freshness.lastSync(), inputs.asOf,
                                               calendar);
}

// The first whole second at or after the instant.
Instant roundedUp(Instant instant) {
    // Rounding goes up so that a refresh never comes before the change it waits for: 10.25 s
    // becomes 11 s, while exactly 10 s stays 10 s.
    const Instant floor = instant.truncatedToWholeSeconds();
    return floor == instant ? instant : floor.addingMicroseconds(Instant::microsecondsPerSecond);
}

// When the day word of `day` next changes, seen from `asOf`.
std::optional<Instant> dayWordChange(Instant day, Instant asOf, const ZonedCalendar& calendar) {
    // Today and yesterday both change their word when the current day ends. With `asOf` on 14
    // March at 15:00, a day on 13 March and one on 14 March both give the end of 14 March.
    if (calendar.isSameDay(day, asOf)) return calendar.endOfDay(asOf);
    if (const auto dayBefore = calendar.addingDays(asOf, -1); dayBefore && calendar.isSameDay(day, *dayBefore)) {
        return calendar.endOfDay(asOf);
    }
    const Instant start = calendar.startOfDay(day);
    // A day still ahead changes when it begins. A day older than yesterday has no further change,
    // so it asks for no refresh.
    if (start > asOf) return start;
    return std::nullopt;
}

// Collects each instant at which something on display would read differently and returns the
// earliest, rounded up to a whole second. Only done tasks that are shown count, because a hidden
// one has already left the lane.
std::optional<Instant> refreshAfterShown(const AgentBoardInputs& inputs,
                                         std::span<const AgentTaskProjection* const> doneShown,
                                         const AgentTaskProjection* selected) {
    std::vector<Instant> candidates;
    const double window = agent_done_window::interval(inputs.doneWindow);
    for (const AgentTaskProjection* task : doneShown) {
        // The selection keeps its done task on the board whatever the window says, so the end of
        // the window changes nothing for it. Tasks that need the viewer are left out of the timing
        // as well.
        if (task->needsYou() || (selected && selected->id == task->id)) continue;
        // With a window of 3600 s, a task done at 10:00:00.4 gives 11:00:00.4, which the final
        // rounding turns into 11:00:01.
        candidates.push_back(task->doneTime().addingSeconds(window));
    }
    if (selected) {
        std::vector<Instant> days;
        if (const auto* done = selected->ownerState.getIf<AgentOwnerState::Done>(); done && done->completedAt) {
            days.push_back(*done->completedAt);
        }
        // Held in a local because `get_if` below returns a pointer into it.
        const AgentCompletion completion = selected->work->completion();
        if (const auto* reopened = std::get_if<AgentCompletion::Reopened>(&completion.value)) {
            days.push_back(reopened->reopened.at);
        }
        // The calendar is built only when the selected task has a completion or reopening day to
        // word.
        if (!days.empty()) {
            const ZonedCalendar calendar(inputs.timeZone, inputs.locale);
            for (const Instant day : days) {
                if (auto change = dayWordChange(day, inputs.asOf, calendar)) candidates.push_back(*change);
            }
        }
        if (selected->ownerState.getIf<AgentOwnerState::Stale>() != nullptr) {
            if (const auto lastSync = inputs.freshness.lastSync()) {
                const Instant lagEnds = lastSync->addingSeconds(AgentOwnerState::updateLagAllowance);
                // The allowance counts as over only strictly after `lagEnds`, hence the next whole
                // second and not `lagEnds` itself: an end at 100.0 s gives 101 s. Once it is over,
                // there is nothing left to wait for.
                if (!(inputs.asOf > lagEnds)) {
                    candidates.push_back(Instant::fromUnixSeconds(lagEnds.wholeUnixSeconds() + 1));
                }
            }
        }
    }
    if (candidates.empty()) return std::nullopt;
    return roundedUp(*std::min_element(candidates.begin(), candidates.end()));
}

// Codex and Claude always; Other and Unspecified when the board has them or they are
// chosen. None for a board without tasks.
std::optional<AgentProviderFilterDisplay> filterOffering(bool noTasks, const std::vector<AgentProvider>& present,
                                                         const std::optional<AgentProvider>& selected) {
    if (noTasks) return std::nullopt;
    AgentProviderFilterDisplay filter{selected, {}};
    // Walking the enum's cases fixes the order of the options, whatever order `present` has.
    for (const AgentProvider provider : allCases<AgentProvider>()) {
        const bool always = provider == AgentProvider::codex || provider == AgentProvider::claude;
        // The chosen provider stays on offer even when no task has it, so the current choice is
        // always among the options.
        const bool offered = always || selected == provider ||
                             std::find(present.begin(), present.end(), provider) != present.end();
        if (offered) filter.options.push_back({provider, std::string(filterTitle(provider))});
    }
    return filter;
}

}  // namespace

namespace {

AgentBoardProjection projectionOver(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot) {
    auto items = headsUpItems(inputs, snapshot);
    // Reads `items` before they are moved into the board input below; the order of these two steps
    // matters. `actions` stays a local so that it lives through the build that refers to it.
    const auto actions = AgentOwnership::supportedActions(snapshot, inputs.agentWork, items, inputs.availability,
                                                          inputs.viewer, inputs.ownership);
    return AgentTaskProjectionFactory::board(boardInput(inputs, snapshot, actions, std::move(items)));
}

}  // namespace

AgentBoardProjection projection(const AgentBoardInputs& inputs) { return projectionOver(inputs, inputs.snapshot); }

// The snapshot passed in is used throughout and `inputs.snapshot` is not read, so a caller can
// project other content under the same inputs.
AgentBoardProjection projection(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot) {
    return projectionOver(inputs, snapshot);
}

namespace {

// The display over the build `kept` holds afterwards, sharing the cards it keeps.
AgentBoardDisplay makeKeeping(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot,
                              const AgentBoardChange& change, AgentBoardKept& kept) {
    auto items = headsUpItems(inputs, snapshot);
    const auto actions = AgentOwnership::supportedActions(snapshot, inputs.agentWork, items, inputs.availability,
                                                          inputs.viewer, inputs.ownership);
    // Only the availability of `built` is used below. The task records are read from `kept.order`,
    // which this call brings up to date.
    const auto built =
        AgentTaskProjectionFactory::board(boardInput(inputs, snapshot, actions, std::move(items)), change, kept);
    // A board that is not ready returns before any card is touched and asks for no refresh.
    if (auto notReady = AgentBoardAvailabilityDisplay::notReady(built.availability)) {
        return AgentBoardDisplay{inputs.asOf, inputs.timeZone, std::nullopt, std::move(*notReady)};
    }
    const ZonedCalendar calendar(inputs.timeZone, inputs.locale);
    // Has to come before the first card is read: card texts depend on locale and time zone, and
    // `cardOf` reuses whatever card an entry still holds.
    kept.keepCardsFor(inputs.locale, inputs.timeZone);
    using Entry = AgentBoardKept::Entry;
    const auto providerOf = [](const Entry* entry) { return entry->task.work->executor.providerKind(); };

    // The filter offers what the whole board holds; the lanes read the records the
    // build keeps in board order, kept to the chosen provider, without copying one.
    // One walk reads each record's provider once, for the filter and the lanes alike.
    std::vector<AgentProvider> seen;
    // Pointers to the kept entries, not copies, so a card made further down is stored where the
    // next make can find it.
    std::vector<Entry*> shown;
    shown.reserve(kept.order.size());
    for (Entry* entry : kept.order) {
        const AgentProvider provider = providerOf(entry);
        // Noted before the provider test, so choosing one provider does not shrink the filter.
        // With codex, claude, codex on the board and claude chosen, `seen` holds both and `shown`
        // holds one entry.
        if (std::find(seen.begin(), seen.end(), provider) == seen.end()) seen.push_back(provider);
        if (!inputs.provider || provider == *inputs.provider) shown.push_back(entry);
    }
    std::vector<AgentProvider> present;
    for (const AgentProvider provider : allCases<AgentProvider>()) {
        if (std::find(seen.begin(), seen.end(), provider) != seen.end()) present.push_back(provider);
    }
    // Emptiness is judged on the whole board, not on `shown`: a chosen provider without tasks
    // gives empty lanes but still a filter to switch back with.
    auto filter = filterOffering(kept.order.empty(), present, inputs.provider);
    std::optional<WorkItemID> selection;
    // A selected task hidden by the provider filter, or no longer on the board, counts as not
    // selected. This is settled before the lanes because the done lane asks for the selection.
    if (inputs.selectedTaskID &&
        std::any_of(shown.begin(), shown.end(), [&](const Entry* entry) { return entry->task.id == *inputs.selectedTaskID; })) {
        selection = inputs.selectedTaskID;
    }

    std::vector<Entry*> backlog;
    std::vector<Entry*> inProgress;
    std::vector<Entry*> doneShown;
    std::int64_t doneLaneCount = 0;
    for (Entry* entry : shown) {
        const AgentTaskProjection& task = entry->task;
        switch (task.lane) {
            case WorkLane::backlog: backlog.push_back(entry); break;
            case WorkLane::inProgress: inProgress.push_back(entry); break;
            case WorkLane::done:
                // Counted before the window test, so the lane's count includes done tasks that are
                // not shown: five done with two inside the window gives a count of 5 and two
                // cards.
                ++doneLaneCount;
                if (AgentDoneColumn::isShown(task, inputs.asOf, inputs.doneWindow, selection)) doneShown.push_back(entry);
                break;
        }
    }
    // A selected done task is always shown, so it is in one of the lanes.
    const AgentTaskProjection* selected = nullptr;
    if (selection) {
        for (const auto* lane : {&backlog, &inProgress, &doneShown}) {
            const auto found = std::find_if(lane->begin(), lane->end(),
                                            [&](const Entry* entry) { return entry->task.id == *selection; });
            if (found != lane->end()) {
                selected = &(*found)->task;
                break;
            }
        }
    }

    // The cards the build kept are shared with this display, not copied into it.
    const auto cardOf = [&](Entry& entry) -> const SharedValue<AgentCardDisplay>& {
        // Made on first use and then kept in the entry. The returned reference points into that
        // entry, so it holds only while the entry and its card stay in place.
        if (!entry.card) entry.card = SharedValue<AgentCardDisplay>(AgentCardPresentation::card(entry.task, calendar));
        return *entry.card;
    };
    const auto cardsOf = [&](const std::vector<Entry*>& lane) {
        std::vector<SharedValue<AgentCardDisplay>> cards;
        cards.reserve(lane.size());
        for (Entry* entry : lane) cards.push_back(cardOf(*entry));
        return cards;
    };
    std::vector<SharedValue<AgentDoneCardDisplay>> doneCards;
    doneCards.reserve(doneShown.size());
    std::vector<const AgentTaskProjection*> doneTasks;
    doneTasks.reserve(doneShown.size());
    for (Entry* entry : doneShown) {
        // A done card is the plain card plus the evidence drawn from the task's outputs, so making
        // it also fills the entry's plain card.
        if (!entry->doneCard) {
            entry->doneCard = SharedValue<AgentDoneCardDisplay>(AgentDoneCardDisplay{
                *cardOf(*entry), AgentCardPresentation::evidence(AgentEvidence::of(entry->task.work->outputs))});
        }
        doneCards.push_back(*entry->doneCard);
        doneTasks.push_back(&entry->task);
    }

    AgentReadyBoardDisplay ready;
    ready.reportsSyncedAt = inputs.freshness.lastSync();
    if (inputs.freshness.isStale()) ready.staleBanner = std::string(AgentReadyBoardDisplay::staleBannerText);
    ready.filter = std::move(filter);
    ready.lanes = AgentCardPresentation::lanes(cardsOf(backlog), cardsOf(inProgress), std::move(doneCards),
                                               inputs.doneWindow, doneLaneCount);
    // The selected task's detail is made anew on each call; unlike the cards, it is not stored in
    // `kept`.
    if (selected) ready.selected = AgentSelectionDisplay{selected->id, detail(inputs, snapshot, *selected, calendar)};
    return AgentBoardDisplay{inputs.asOf, inputs.timeZone, refreshAfterShown(inputs, doneTasks, selected),
                             AgentBoardAvailabilityDisplay{std::move(ready)}};
}

}  // namespace

AgentBoardDisplay make(const AgentBoardInputs& inputs) {
    // A throwaway store for a single make, told not to keep anything for a next one. It ends with
    // this call, while the display goes on holding its cards through `SharedValue`.
    AgentBoardKept kept;
    kept.keepsForNext = false;
    return makeKeeping(inputs, inputs.snapshot, AgentBoardChange::unknown(), kept);
}

// Cards can carry over between calls through `kept`, but the change is passed as unknown, so
// nothing is assumed about what differs from the last make.
AgentBoardDisplay make(const AgentBoardInputs& inputs, AgentBoardKept& kept) {
    return makeKeeping(inputs, inputs.snapshot, AgentBoardChange::unknown(), kept);
}

AgentBoardDisplay make(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot, AgentBoardKept& kept) {
    return makeKeeping(inputs, snapshot, AgentBoardChange::unknown(), kept);
}

// The caller vouches for `change`. Anything narrower than unknown requires the same snapshot and
// eligible tasks as the last make with this `kept`, with only the named work states touched;
// otherwise outdated tables would be reused.
AgentBoardDisplay make(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot, const AgentBoardChange& change,
                       AgentBoardKept& kept) {
    return makeKeeping(inputs, snapshot, change, kept);
}

// Keeps the selection only if the given board still has the task. Over a board filtered by
// provider, a task of another provider therefore loses its selection.
std::optional<WorkItemID> resolveSelection(const std::optional<WorkItemID>& selected,
                                           const AgentBoardProjection& board) {
    if (!selected) return std::nullopt;
    const bool onBoard = std::any_of(board.tasks.begin(), board.tasks.end(),
                                     [&](const AgentTaskProjection& task) { return task.id == *selected; });
    return onBoard ? selected : std::nullopt;
}

std::optional<AgentTaskExpansionDisplay> expansion(const WorkItemID& taskID, const AgentBoardInputs& inputs) {
    return expansion(taskID, inputs, inputs.snapshot);
}

// Projects the whole board again to find one task, leaving kept state alone. The answer is none
// when the board is not ready, the task is missing, or the chosen provider filters it out.
std::optional<AgentTaskExpansionDisplay> expansion(const WorkItemID& taskID, const AgentBoardInputs& inputs,
                                                   const WorkspaceSnapshot& snapshot) {
    AgentBoardProjection unfiltered = projectionOver(inputs, snapshot);
    if (!unfiltered.availability.isReady()) return std::nullopt;
    // `filtered` consumes the projection, so the availability is checked before this and
    // `unfiltered` is not used afterwards.
    const AgentBoardProjection board = std::move(unfiltered).filtered(inputs.provider);
    const auto found = std::find_if(board.tasks.begin(), board.tasks.end(),
                                    [&](const AgentTaskProjection& task) { return task.id == taskID; });
    if (found == board.tasks.end()) return std::nullopt;
    const ZonedCalendar calendar(inputs.timeZone, inputs.locale);
    return AgentTaskExpansionDisplay{AgentCardPresentation::card(*found, calendar),
                                     detail(inputs, snapshot, *found, calendar)};
}

// Needs no inputs, since there is no board to describe. The dereference relies on
// `noSharedProject` being one of the availabilities that `notReady` answers for.
AgentBoardDisplay notShared(WholeSecond asOf, const TimeZone& timeZone) {
    return AgentBoardDisplay{asOf.date, timeZone, std::nullopt,
                             *AgentBoardAvailabilityDisplay::notReady(AgentBoardAvailability::noSharedProject())};
}

// Gives the same timing as a full make to a caller that already holds a done column. The pointers
// gathered here refer to `doneColumn.shown` and are used only during the call.
std::optional<Instant> refreshAfter(const AgentBoardInputs& inputs, const AgentDoneColumn& doneColumn,
                                    const AgentTaskProjection* selected) {
    std::vector<const AgentTaskProjection*> shown;
    shown.reserve(doneColumn.shown.size());
    for (const auto& task : doneColumn.shown) shown.push_back(&task);
    return refreshAfterShown(inputs, shown, selected);
}

// The offer follows the board that is passed in: over one already narrowed to codex, Other would
// appear only if it were the chosen provider.
std::optional<AgentProviderFilterDisplay> providerFilter(const AgentBoardProjection& board,
                                                         const std::optional<AgentProvider>& selected) {
    return filterOffering(board.tasks.empty(), board.providers(), selected);
}

}  // namespace dovede::AgentBoardDisplayFactory
