/*
 * Decides which workspace events an export run sends and how the export state changes after each
 * answer or failure. A plan is made first from the state and history; its envelopes are then sent
 * in ranges, and applyAnswer or applyFailure folds each range's outcome into a state passed by
 * value and returned. Both look positions up in the plan instead of the history, so begin and end
 * must index the envelopes of that same plan. The retry list and the cursor are worked out
 * together, because the first retry limits how far the cursor may move.
 */
#include "core/projections/worldmodel/WorldModelExportPlanning.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/worldmodel/DovedeWorldModelEnvelopeMapper.hpp"

namespace dovede::WorldModelExportPlanning {

namespace {

// The last attempted id wins, and the last successful one serves only when no attempt is recorded.
// The result refers into the state, so the state must outlive it.
const std::optional<std::string>& cursorOf(const WorldModelExportState& state) {
    return state.lastAttemptedSourceEventID ? state.lastAttemptedSourceEventID
                                            : state.lastSuccessfullyExportedSourceEventID;
}

struct Candidates {
    std::vector<std::size_t> positions;
    std::optional<std::size_t> cursorPosition;
    std::size_t visited = 0;
    std::vector<std::string> missingRetries;
};

// With history a, b, c, d, e, cursor c and retry a, the backward walk visits e, d and c and
// collects 4 and 3, reversed to 3 and 4. The forward scan then finds a at 0 and stops, giving
// positions 0, 3, 4 and four visits. If the cursor is not met, the first walk has already covered
// everything and the second is skipped.
Candidates findCandidates(const WorldModelExportState& state, std::span<const WorkspaceEvent> history) {
    Candidates found;
    const auto& cursor = cursorOf(state);
    std::unordered_set<std::string_view> retries(state.pendingRetrySourceEventIDs.begin(),
                                                 state.pendingRetrySourceEventIDs.end());
    // Back from the end to the cursor: with the cursor at the end this is the new events.
    for (std::size_t index = history.size(); index-- > 0;) {
        ++found.visited;
        const std::string& id = history[index].id().rawValue;
        // The test comes before the push, so the cursor's own event is not a candidate.
        if (cursor && id == *cursor) {
            found.cursorPosition = index;
            break;
        }
        found.positions.push_back(index);
        retries.erase(id);
    }
    std::ranges::reverse(found.positions);
    // Retries behind the cursor (a state kept by an older rule) are looked for once.
    if (found.cursorPosition && !retries.empty()) {
        std::vector<std::size_t> behind;
        for (std::size_t index = 0; index < *found.cursorPosition && !retries.empty(); ++index) {
            ++found.visited;
            if (retries.erase(history[index].id().rawValue) > 0) behind.push_back(index);
        }
        // Positions behind the cursor are all smaller than those after it, so joining the two
        // ascending runs needs no sort.
        behind.insert(behind.end(), found.positions.begin(), found.positions.end());
        found.positions = std::move(behind);
    }
    // The whole history has been searched for the retries left.
    found.missingRetries.assign(retries.begin(), retries.end());
    return found;
}

std::optional<std::size_t> positionIn(const WorldModelExportPlan& plan, const std::optional<std::string>& id) {
    if (!id) return std::nullopt;
    const auto found = plan.positions.find(*id);
    if (found == plan.positions.end()) return std::nullopt;
    return found->second;
}

using Retry = std::pair<std::size_t, std::string>;

// The retries of the state that the history holds, plus `added`, less `delivered`, in
// history order and each once.
std::vector<Retry> mergedRetries(const WorldModelExportState& state, const WorldModelExportPlan& plan,
                                 std::vector<Retry> added, const std::unordered_set<std::string_view>& delivered) {
    std::vector<Retry> retries = std::move(added);
    for (const auto& id : state.pendingRetrySourceEventIDs) {
        if (delivered.contains(id)) continue;
        if (const auto position = positionIn(plan, id)) {
            retries.emplace_back(*position, id);
        } else if (!plan.missingRetries.contains(id)) {
            // Newer than the plan (a later run put it there): after everything it knows.
            retries.emplace_back(std::numeric_limits<std::size_t>::max(), id);
        }
    }
    // An id known to the plan has one position there, so its copies end up side by side, which the
    // unique call below depends on. Ids newer than the plan share the maximum position, and the
    // stable sort keeps them in the state's order.
    std::ranges::stable_sort(retries, {}, &Retry::first);
    const auto duplicates = std::ranges::unique(retries, [](const Retry& a, const Retry& b) { return a.second == b.second; });
    retries.erase(duplicates.begin(), duplicates.end());
    return retries;
}

std::vector<std::string> idsOf(const std::vector<Retry>& retries) {
    std::vector<std::string> ids;
    ids.reserve(retries.size());
    for (const auto& retry : retries) ids.push_back(retry.second);
    return ids;
}

}  // namespace

std::vector<std::size_t> candidatePositions(const WorldModelExportState& state, std::span<const WorkspaceEvent> history,
                                            std::size_t* eventsVisited) {
    Candidates found = findCandidates(state, history);
    if (eventsVisited) *eventsVisited = found.visited;
    return std::move(found.positions);
}

WorldModelExportPlan plan(const WorldModelExportState& state, std::span<const WorkspaceEvent> history,
                          const Exporter& exporter) {
    Candidates found = findCandidates(state, history);
    WorldModelExportPlan result;
    result.eventsVisited = found.visited;
    result.missingRetries.insert(found.missingRetries.begin(), found.missingRetries.end());
    // The cursor is not among the candidates, so its position is added separately; applyAnswer
    // needs it to hold the cursor in place when nothing newer can be passed.
    if (found.cursorPosition) result.positions.emplace(*cursorOf(state), *found.cursorPosition);
    for (const std::size_t position : found.positions) {
        const WorkspaceEvent& event = history[position];
        // Recorded before the mapper is asked, so an event that yields no envelope still has a
        // known position and, if it is a retry, does not look newer than the plan.
        result.positions.emplace(event.id().rawValue, position);
        if (auto envelope = DovedeWorldModelEnvelopeMapper::envelope(event, exporter.tenantID, exporter.projectID,
                                                                     exporter.actor, exporter.accountEmail)) {
            result.envelopes.push_back(std::move(*envelope));
        }
    }
    return result;
}

// Take the cursor at 2 and envelopes at 3, 4 and 5, with 4 refused and no older retries. The retry
// list becomes 4, the limit is 4, and the furthest handled position below it is 3, so the cursor
// moves to 3. Event 5 was delivered but lies after the cursor, so a later plan considers it again.
WorldModelExportState applyAnswer(WorldModelExportState state, const WorldModelExportPlan& plan, std::size_t begin,
                                  std::size_t end, const WorldModelIngestionResponse& response,
                                  std::int64_t rejectedInRun, Instant now) {
    std::unordered_map<std::string_view, const WorldModelIngestionResult*> verdicts;
    for (const auto& result : response.results) {
        // If an id is answered twice, emplace keeps the first verdict.
        if (result.sourceEventID) verdicts.emplace(*result.sourceEventID, &result);
    }
    std::unordered_set<std::string_view> delivered;
    std::vector<Retry> notDelivered;
    // The furthest handled position short of the first retry becomes the cursor.
    std::vector<std::pair<std::size_t, const std::string*>> handled;
    const auto& cursor = cursorOf(state);
    if (const auto position = positionIn(plan, cursor)) handled.emplace_back(*position, &*cursor);
    for (std::size_t index = begin; index < end; ++index) {
        const std::string& id = plan.envelopes[index].sourceEventID;
        const auto position = positionIn(plan, id);
        if (!position) continue;
        handled.emplace_back(*position, &id);
        // An envelope the response does not mention counts as undelivered, just like a refused
        // one.
        const auto verdict = verdicts.find(id);
        if (verdict != verdicts.end() && verdict->second->isDelivered()) {
            delivered.insert(id);
        } else {
            notDelivered.emplace_back(*position, id);
        }
    }
    const auto retries = mergedRetries(state, plan, std::move(notDelivered), delivered);
    // Retries newer than the plan sit at the maximum position, so they do not hold back any
    // handled event.
    const std::size_t limit = retries.empty() ? std::numeric_limits<std::size_t>::max() : retries.front().first;
    std::optional<std::pair<std::size_t, const std::string*>> furthest;
    for (const auto& entry : handled) {
        if (entry.first < limit && (!furthest || entry.first > furthest->first)) furthest = entry;
    }
    // The chosen pointer may refer to this very field, so the id is copied into a temporary before
    // the assignment. With no handled position below the limit the field is cleared, and cursorOf
    // falls back to the last successful id.
    state.lastAttemptedSourceEventID = furthest ? std::optional<std::string>(*furthest->second) : std::nullopt;
    state.pendingRetrySourceEventIDs = idsOf(retries);
    // The successful cursor moves only once no retry is left; until then it keeps its earlier
    // value.
    if (retries.empty()) state.lastSuccessfullyExportedSourceEventID = state.lastAttemptedSourceEventID;
    state.lastSucceededAt = now;
    state.lastError = rejectedInRun > 0 ? std::optional<std::string>(rejectionSentence(rejectedInRun)) : std::nullopt;
    return state;
}

// The outcome of the whole range is unknown, so each of its events becomes a retry and none is
// removed as delivered. The time of the last success also stays as it was.
WorldModelExportState applyFailure(WorldModelExportState state, const WorldModelExportPlan& plan, std::size_t begin,
                                   std::size_t end, std::string_view failure) {
    std::vector<Retry> batch;
    for (std::size_t index = begin; index < end; ++index) {
        const std::string& id = plan.envelopes[index].sourceEventID;
        if (const auto position = positionIn(plan, id)) batch.emplace_back(*position, id);
    }
    state.pendingRetrySourceEventIDs = idsOf(mergedRetries(state, plan, std::move(batch), {}));
    state.lastError = shortenedError(failure);
    return state;
}

std::string rejectionSentence(std::int64_t count) {
    return "Data export rejected " + std::to_string(count) + " event(s).";
}

// Counts UTF-8 characters, not bytes: in the pair C3 A9 only C3 adds to the count, as A9 masked
// with C0 gives 80. The cut falls where character 301 would start, so a text of exactly 300 is
// returned whole.
std::string shortenedError(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        // A byte that does not continue a character starts one.
        if ((static_cast<unsigned char>(text[index]) & 0xC0) != 0x80) {
            if (characters == maximumErrorCharacters) return std::string(text.substr(0, index));
            ++characters;
        }
    }
    return std::string(text);
}

}  // namespace dovede::WorldModelExportPlanning
