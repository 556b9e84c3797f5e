#include "core/projections/agents/AgentBoardDisplayFactory.hpp"

#include <algorithm>
#include <cmath>

#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/agents/AgentCardPresentation.hpp"
#include "core/projections/agents/AgentOwnership.hpp"
#include "core/projections/agents/AgentTaskDetailPresentation.hpp"
#include "core/projections/agents/AgentTaskProjectionFactory.hpp"
#include "core/support/time/ZonedCalendar.hpp"

namespace dovede::AgentBoardDisplayFactory {

namespace {

std::vector<HeadsUpItem> headsUpItems(const AgentBoardInputs& inputs) {
    if (inputs.headsUp) return inputs.headsUp->items;
    const auto person = inputs.viewer.person();
    if (!person) return {};
    return HeadsUpProjectionFactory::items(inputs.snapshot, *person, inputs.asOf, inputs.ownership.blockerOwnerNames);
}

AgentTaskDetailDisplay detail(const AgentBoardInputs& inputs, const AgentTaskProjection& task,
                              const ZonedCalendar& calendar) {
    const bool canReopen =
        AgentOwnership::canReopen(task, inputs.availability, inputs.viewer, inputs.snapshot, inputs.ownership);
    const bool canStop =
        AgentOwnership::canStop(task, inputs.availability, inputs.viewer, inputs.snapshot, inputs.ownership);
    return AgentTaskDetailPresentation::detail(task, canReopen, canStop, inputs.freshness.lastSync(), inputs.asOf,
                                               calendar);
}

// The first whole second at or after the instant.
Instant roundedUp(Instant instant) {
    const Instant floor = instant.truncatedToWholeSeconds();
    return floor == instant ? instant : floor.addingMicroseconds(Instant::microsecondsPerSecond);
}

// When the day word of `day` next changes, seen from `asOf`.
std::optional<Instant> dayWordChange(Instant day, Instant asOf, const ZonedCalendar& calendar) {
    if (calendar.isSameDay(day, asOf)) return calendar.endOfDay(asOf);
    if (const auto dayBefore = calendar.addingDays(asOf, -1); dayBefore && calendar.isSameDay(day, *dayBefore)) {
        return calendar.endOfDay(asOf);
    }
    const Instant start = calendar.startOfDay(day);
    if (start > asOf) return start;
    return std::nullopt;
}

}  // namespace

AgentBoardProjection projection(const AgentBoardInputs& inputs) {
    auto items = headsUpItems(inputs);
    const auto actions = AgentOwnership::supportedActions(inputs.snapshot, inputs.agentWork, items,
                                                          inputs.availability, inputs.viewer, inputs.ownership);
    return AgentTaskProjectionFactory::board(AgentTaskProjectionFactory::BoardInput{
        .snapshot = inputs.snapshot,
        .agentWork = inputs.agentWork,
        .eligibleIDs = inputs.eligibleIDs,
        .viewerID = inputs.viewer.person(),
        .now = inputs.asOf,
        .availability = inputs.availability,
        .isStale = inputs.freshness.isStale(),
        .reportsKnownAt = inputs.freshness.lastSync(),
        .supportedActions = actions,
        .headsUpItems = std::move(items),
    });
}

AgentBoardDisplay make(const AgentBoardInputs& inputs) {
    AgentBoardProjection board = projection(inputs);
    if (auto notReady = AgentBoardAvailabilityDisplay::notReady(board.availability)) {
        return AgentBoardDisplay{inputs.asOf, inputs.timeZone, std::nullopt, std::move(*notReady)};
    }
    const ZonedCalendar calendar(inputs.timeZone, inputs.locale);
    // The filter offers what the whole board holds; after it the board is kept to the
    // chosen provider in place, and the Done lane is handed whole to the done column (the
    // lanes read only Backlog and In Progress from the board), so no task is copied.
    auto filter = providerFilter(board, inputs.provider);
    board = std::move(board).filtered(inputs.provider);
    const auto selection = resolveSelection(inputs.selectedTaskID, board);
    std::vector<AgentTaskProjection> doneLane;
    for (auto& task : board.tasks) {
        if (task.lane == WorkLane::done) doneLane.push_back(std::move(task));
    }
    std::erase_if(board.tasks, [](const AgentTaskProjection& task) { return task.lane == WorkLane::done; });
    const AgentDoneColumn doneColumn =
        AgentDoneColumn::make(std::move(doneLane), inputs.asOf, inputs.doneWindow, selection);
    // A selected done task is always shown, so it is in one of the two.
    const AgentTaskProjection* selected = nullptr;
    if (selection) {
        const auto isSelected = [&](const AgentTaskProjection& task) { return task.id == *selection; };
        if (const auto found = std::find_if(board.tasks.begin(), board.tasks.end(), isSelected);
            found != board.tasks.end()) {
            selected = &*found;
        } else if (const auto shown = std::find_if(doneColumn.shown.begin(), doneColumn.shown.end(), isSelected);
                   shown != doneColumn.shown.end()) {
            selected = &*shown;
        }
    }

    AgentReadyBoardDisplay ready;
    ready.reportsSyncedAt = inputs.freshness.lastSync();
    if (inputs.freshness.isStale()) ready.staleBanner = std::string(AgentReadyBoardDisplay::staleBannerText);
    ready.filter = std::move(filter);
    ready.lanes = AgentCardPresentation::lanes(board, doneColumn, calendar);
    if (selected) ready.selected = AgentSelectionDisplay{selected->id, detail(inputs, *selected, calendar)};
    return AgentBoardDisplay{inputs.asOf, inputs.timeZone, refreshAfter(inputs, doneColumn, selected),
                             AgentBoardAvailabilityDisplay{std::move(ready)}};
}

std::optional<WorkItemID> resolveSelection(const std::optional<WorkItemID>& selected,
                                           const AgentBoardProjection& board) {
    if (!selected) return std::nullopt;
    const bool onBoard = std::any_of(board.tasks.begin(), board.tasks.end(),
                                     [&](const AgentTaskProjection& task) { return task.id == *selected; });
    return onBoard ? selected : std::nullopt;
}

std::optional<AgentTaskExpansionDisplay> expansion(const WorkItemID& taskID, const AgentBoardInputs& inputs) {
    AgentBoardProjection unfiltered = projection(inputs);
    if (!unfiltered.availability.isReady()) return std::nullopt;
    const AgentBoardProjection board = std::move(unfiltered).filtered(inputs.provider);
    const auto found = std::find_if(board.tasks.begin(), board.tasks.end(),
                                    [&](const AgentTaskProjection& task) { return task.id == taskID; });
    if (found == board.tasks.end()) return std::nullopt;
    const ZonedCalendar calendar(inputs.timeZone, inputs.locale);
    return AgentTaskExpansionDisplay{AgentCardPresentation::card(*found, calendar), detail(inputs, *found, calendar)};
}

AgentBoardDisplay notShared(WholeSecond asOf, const TimeZone& timeZone) {
    return AgentBoardDisplay{asOf.date, timeZone, std::nullopt,
                             *AgentBoardAvailabilityDisplay::notReady(AgentBoardAvailability::noSharedProject())};
}

std::optional<Instant> refreshAfter(const AgentBoardInputs& inputs, const AgentDoneColumn& doneColumn,
                                    const AgentTaskProjection* selected) {
    std::vector<Instant> candidates;
    const double window = agent_done_window::interval(inputs.doneWindow);
    for (const auto& task : doneColumn.shown) {
        if (task.needsYou() || (selected && selected->id == task.id)) continue;
        candidates.push_back(task.doneTime().addingSeconds(window));
    }
    if (selected) {
        std::vector<Instant> days;
        if (const auto* done = selected->ownerState.getIf<AgentOwnerState::Done>(); done && done->completedAt) {
            days.push_back(*done->completedAt);
        }
        const AgentCompletion completion = selected->work.completion();
        if (const auto* reopened = std::get_if<AgentCompletion::Reopened>(&completion.value)) {
            days.push_back(reopened->reopened.at);
        }
        if (!days.empty()) {
            const ZonedCalendar calendar(inputs.timeZone, inputs.locale);
            for (const Instant day : days) {
                if (auto change = dayWordChange(day, inputs.asOf, calendar)) candidates.push_back(*change);
            }
        }
        if (selected->ownerState.getIf<AgentOwnerState::Stale>() != nullptr) {
            if (const auto lastSync = inputs.freshness.lastSync()) {
                const Instant lagEnds = lastSync->addingSeconds(AgentOwnerState::updateLagAllowance);
                if (!(inputs.asOf > lagEnds)) {
                    candidates.push_back(Instant::fromUnixSeconds(lagEnds.wholeUnixSeconds() + 1));
                }
            }
        }
    }
    if (candidates.empty()) return std::nullopt;
    return roundedUp(*std::min_element(candidates.begin(), candidates.end()));
}

std::optional<AgentProviderFilterDisplay> providerFilter(const AgentBoardProjection& board,
                                                         const std::optional<AgentProvider>& selected) {
    if (board.tasks.empty()) return std::nullopt;
    const auto present = board.providers();
    AgentProviderFilterDisplay filter{selected, {}};
    for (const AgentProvider provider : allCases<AgentProvider>()) {
        const bool always = provider == AgentProvider::codex || provider == AgentProvider::claude;
        const bool offered = always || selected == provider ||
                             std::find(present.begin(), present.end(), provider) != present.end();
        if (offered) filter.options.push_back({provider, std::string(filterTitle(provider))});
    }
    return filter;
}

}  // namespace dovede::AgentBoardDisplayFactory
