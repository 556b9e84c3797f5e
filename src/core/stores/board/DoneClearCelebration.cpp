/*
 * Runs the clear as a chain of timed steps over a frozen copy of the column. Each step marks cards
 * as cleared, tells the observer and schedules the next, until finish drops the copy and the live
 * lane shows again. Bursts have their own timers apart from that chain, so they can outlast it;
 * tearDown ends both.
 */
#include "core/stores/board/DoneClearCelebration.hpp"

#include <algorithm>

#include "core/projections/board/TaskBoardDisplayProjection.hpp"

namespace dovede {

DoneClearCelebration::DoneClearCelebration(Scheduler& scheduler, std::function<UUID()> makeBurstID)
    : scheduler_(scheduler), makeBurstID_(std::move(makeBurstID)) {}

bool DoneClearCelebration::begin(const BoardColumnProjection& doneColumn) {
    if (state_.isActive()) return false;
    std::vector<WorkItemID> ids;
    for (const auto& card : doneColumn.items()) ids.push_back(card.id);
    if (ids.empty()) return false;
    clearingDoneColumn_ = doneColumn;
    state_.start(std::move(ids));
    changed();
    // The first step runs synchronously, so the first card has already left when begin returns.
    step(0);
    return true;
}

// With 10 cards, steps 0 to 7 clear one each, step 8 clears the last two and step 9 finishes,
// after 8 × 0.14 + 0.18 = 1.30 seconds. With 3 cards there is no batch, and step 3 finishes after
// 0.42.
void DoneClearCelebration::step(std::size_t index) {
    const auto& ordered = state_.orderedItemIDs;
    const std::size_t leading = std::min(ordered.size(), leadingCardCount);
    if (index < leading) {
        const WorkItemID id = ordered[index];
        addBurst(id, std::nullopt, cardBurstIntensity);
        state_.markCleared(id);
        changed();
        stepTimer_ = scheduler_.schedule(cardStepSeconds, [this, index] { step(index + 1); });
        return;
    }
    if (index == leading && ordered.size() > leading) {
        addBurst(std::nullopt, doneColumnBurstOrigin(), batchBurstIntensity);
        state_.markRemainingCleared();
        changed();
        stepTimer_ = scheduler_.schedule(batchStepSeconds, [this, index] { step(index + 1); });
        return;
    }
    finish();
}

// Leaves the bursts alone: one lives 0.82 seconds, longer than either step pause, so the last is
// still flying here.
void DoneClearCelebration::finish() {
    stepTimer_.cancel();
    state_.finish();
    clearingDoneColumn_.reset();
    changed();
}

void DoneClearCelebration::tearDown() {
    stepTimer_.cancel();
    burstCleanups_.clear();
    bursts_.clear();
    state_.finish();
    clearingDoneColumn_.reset();
    changed();
}

void DoneClearCelebration::addBurst(const std::optional<WorkItemID>& itemID, std::optional<BoardPoint> fallback,
                                    int intensity) {
    std::optional<BoardPoint> origin;
    if (itemID) {
        if (auto frame = frames_.frames.find(*itemID); frame != frames_.frames.end()) origin = frame->second.center();
    }
    if (!origin) origin = fallback;
    // A card with no reported frame gets no burst, but step still clears it.
    if (!origin) return;
    const UUID id = makeBurstID_();
    bursts_.push_back(DoneClearParticleBurst{id, *origin, intensity});
    burstCleanups_[id] = scheduler_.schedule(burstLifetimeSeconds, [this, id] {
        std::erase_if(bursts_, [&](const DoneClearParticleBurst& burst) { return burst.id == id; });
        changed();
        burstCleanups_.erase(id);
    });
}

// Frames spanning x 10 to 110 with top 40, and x 20 to 140 with top 90, give the point (75, 40).
std::optional<BoardPoint> DoneClearCelebration::doneColumnBurstOrigin() const {
    if (frames_.frames.empty()) return std::nullopt;
    auto first = frames_.frames.begin()->second;
    double minX = first.minX(), maxX = first.maxX(), minY = first.minY();
    for (const auto& [id, frame] : frames_.frames) {
        minX = std::min(minX, frame.minX());
        maxX = std::max(maxX, frame.maxX());
        minY = std::min(minY, frame.minY());
    }
    return BoardPoint{(minX + maxX) / 2, minY};
}

std::vector<BoardColumnProjection> DoneClearCelebration::displayedColumns(
    const std::vector<BoardColumnProjection>& liveColumns) const {
    // When idle no frozen column is passed, only the live ones.
    return TaskBoardDisplayProjection::displayedColumns(
        liveColumns, state_.isActive() ? clearingDoneColumn_ : std::nullopt, state_.remainingItemIDSet());
}

void DoneClearCelebration::changed() {
    if (observer_) observer_();
}

}  // namespace dovede
