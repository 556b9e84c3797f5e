/*
 * Takes requests off the event loop through up to three waits and into the workers' line. Each
 * wait has its own map by socket, and `handOn` moves jobs out of them: every job released goes
 * back through `admit`, which skips the turns already settled on the job and either sets it aside
 * again or pushes it to the workers. The maps have no lock, so only the loop may touch them. A
 * worker that ends a turn just gives it back, raises an atomic flag and wakes the loop, which does
 * the handing on.
 */
#include "devserver/front/RequestAdmission.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace dovede::devserver {

RequestAdmission::RequestAdmission(const ConnectionLimits& limits, const FrontEndHooks& hooks, LoopWatch& loop,
                                   WorkerLine& workers)
    : limits_(limits),
      hooks_(hooks),
      loop_(loop),
      workers_(workers),
      largeBodyTurns_(LargeBodyTurns::Bounds{limits.largeBodiesAtOnce, limits.largeBodiesPerHolder,
                                             limits.largeBodyTurnKept}),
      holderTurns_(HolderTurns::Bounds{hooks.holderTurnRule.atOnce, hooks.holderTurnRule.wait,
                                       hooks.holderTurnRule.hold}),
      giveBackHolderTurn_([this](const std::string& key, int fd, bool dueBack) {
          // The flag is raised before the wake, so the loop that wakes finds it set.
          if (holderTurns_.end(key, fd, dueBack, now())) {
              holderTurnFreed_.store(true);
              loop_.wake();
          }
      }) {}

std::optional<RequestAdmission::Clock::time_point> RequestAdmission::restingUntil(const std::string& holder,
                                                                                 const RequestHead& head) {
    return rests_.until(holder, head, now());
}

void RequestAdmission::rest(const std::string& holder, const RequestHead& head, std::chrono::milliseconds rest) {
    rests_.rest(holder, head, rest, now());
}

// A request like one its account was told to come back later with (the same method and
// path) waits, before any worker sees it, until that rest is over, whatever connection it
// came by: a client that opens a new connection for each request is held to the rest as
// one that keeps its connection is (`restConnectionAfterAnswer`). It holds no worker
// meanwhile, and its client hanging up ends it at once.
void RequestAdmission::holdBack(FrontJob job, Clock::time_point until) {
    const int fd = job.connection->fd;
    loop_.watchForHangUp(fd);
    // A socket has at most one job here: emplace would leave an earlier entry in place and the new
    // job would be lost.
    heldBack_.emplace(fd, HeldJob{std::move(job), until});
}

void RequestAdmission::handOn() {
    // In the order a job passes the waits, so one released by an earlier step can go through the
    // later ones in the same pass.
    releaseHeld();
    handHolderTurns();
    handLargeTurns();
}

// Requests whose account's rest is over go on to their turns.
void RequestAdmission::releaseHeld() {
    const auto reached = now();
    std::vector<FrontJob> due;
    for (auto entry = heldBack_.begin(); entry != heldBack_.end();) {
        if (entry->second.until > reached) {
            ++entry;
            continue;
        }
        loop_.unwatch(entry->first);
        due.push_back(std::move(entry->second.job));
        entry = heldBack_.erase(entry);
    }
    for (auto& job : due) admit(std::move(job));
}

bool RequestAdmission::hungUp(int fd) {
    if (auto held = heldBack_.find(fd); held != heldBack_.end()) {
        loop_.unwatch(fd);
        heldBack_.erase(held);
        left(fd);
        return true;
    }
    if (auto holding = awaitingHolderTurn_.find(fd); holding != awaitingHolderTurn_.end()) {
        // Its client hung up while it waited for its account's turn.
        loop_.unwatch(fd);
        holderTurns_.forget(holding->second.holderTurnKey, fd);
        awaitingHolderTurn_.erase(holding);
        left(fd);
        return true;
    }
    if (auto awaiting = awaitingTurn_.find(fd); awaiting != awaitingTurn_.end()) {
        loop_.unwatch(fd);
        const std::string holder = awaiting->second.job.connection->holder;
        awaitingTurn_.erase(awaiting);
        // `LargeBodyTurns` knows a holder's wait, not its single requests. Forgetting it while
        // another of its requests still waits here would lose the place that one has earned.
        if (std::ranges::none_of(awaitingTurn_, [&](const auto& entry) {
                return entry.second.job.connection->holder == holder;
            })) {
            largeBodyTurns_.forget(holder);
        }
        return true;
    }
    return false;
}

void RequestAdmission::left(int fd) {
    if (holderTurns_.left(fd)) holderTurnFreed_.store(true);
}

RequestAdmission::Clock::time_point RequestAdmission::nearestLook(Clock::time_point nearest) const {
    for (const auto& [fd, held] : heldBack_) nearest = std::min(nearest, held.until);
    for (const auto& [fd, waiting] : awaitingTurn_) nearest = std::min(nearest, waiting.until);
    // `holderTurns_` times its own waits, so `awaitingHolderTurn_` is not walked here.
    if (const auto look = holderTurns_.nextLook()) nearest = std::min(nearest, *look);
    return nearest;
}

void RequestAdmission::clear() {
    heldBack_.clear();
    awaitingHolderTurn_.clear();
    awaitingTurn_.clear();
}

std::optional<HeldHolderTurn> RequestAdmission::takeHolderTurnNow(const std::string& key, int fd) {
    // False where `admit` passes true: a failed try here sets no job aside to wait for the turn.
    if (!holderTurns_.take(key, fd, now(), false)) return std::nullopt;
    return HeldHolderTurn(giveBackHolderTurn_, key, fd);
}

// The last large body's turn to end hands the memory the allocator keeps back to the
// system (by the caller): glibc keeps what the parses of several large bodies freed, in
// each worker's arena, for good otherwise.
bool RequestAdmission::endLargeBodyTurn(const std::string& holder) {
    // The turn is given back before the flag goes up. The other way round, the loop could clear
    // the flag, find no turn free yet, and leave the waiting jobs until a later look.
    const bool last = largeBodyTurns_.end(holder);
    largeTurnFreed_.store(true);
    loop_.wake();
    return last;
}

// Runs again for a job that has waited: a turn marked held or refused is not asked for twice. A
// refused job goes on to the line too, with the refusal marked on it. The account's turn comes
// first and stays with the job while it waits for a large body's turn.
void RequestAdmission::admit(FrontJob job) {
    if (job.holderTurn == FrontJob::HolderTurn::none) {
        job.holderTurnKey = holderTurnKey(*job.connection, job.admission || job.piece || job.headerOnly);
        if (!job.holderTurnKey.empty()) {
            if (!holderTurns_.take(job.holderTurnKey, job.connection->fd, now(), true)) {
                awaitHolderTurn(std::move(job));
                return;
            }
            job.holderTurn = FrontJob::HolderTurn::held;
            job.heldTurn = HeldHolderTurn(giveBackHolderTurn_, job.holderTurnKey, job.connection->fd);
        }
    }
    if (job.largeTurn == FrontJob::LargeTurn::none && takesLargeTurn(job)) {
        switch (largeBodyTurns_.take(job.connection->holder, now())) {
            case LargeBodyTurns::Taking::taken: job.largeTurn = FrontJob::LargeTurn::held; break;
            case LargeBodyTurns::Taking::pastOwnShare: job.largeTurn = FrontJob::LargeTurn::refused; break;
            case LargeBodyTurns::Taking::othersFirst:
                // With no turn at all none will free: told at once, as past its share.
                if (limits_.largeBodiesAtOnce == 0) {
                    job.largeTurn = FrontJob::LargeTurn::refused;
                    break;
                }
                awaitLargeTurn(std::move(job));
                return;
        }
    }
    // Both are read before the push, whose last argument moves the job away.
    const std::string key = turnKey(job);
    const std::string holder = job.connection->holder;
    workers_.push(holder, key, std::move(job));
}

std::string RequestAdmission::holderTurnKey(const FrontConnection& connection, bool notItsAnswer) const {
    if (notItsAnswer || connection.holder.empty() || !hooks_.holderTurnKind) return {};
    const std::string kind = hooks_.holderTurnKind(connection.head);
    // Holder "a7" and kind "search" give "a7 search", so each kind has turns of its own within an
    // account.
    return kind.empty() ? std::string() : connection.holder + ' ' + kind;
}

void RequestAdmission::awaitHolderTurn(FrontJob job) {
    const int fd = job.connection->fd;
    loop_.watchForHangUp(fd);
    const std::string holder = job.connection->holder;
    awaitingHolderTurn_.emplace(fd, std::move(job));
    if (hooks_.awaitsHolderTurn) hooks_.awaitsHolderTurn(holder);
    // With no wait at all it is refused at once.
    holderTurnFreed_.store(true);
}

void RequestAdmission::handHolderTurns() {
    if (awaitingHolderTurn_.empty()) return;
    const auto reached = now();
    const auto look = holderTurns_.nextLook();
    // Goes on when a turn was freed or a request began to wait, or when the time `holderTurns_`
    // asked for has come. Clearing the flag before handing out means a turn that ends meanwhile
    // raises it for the next pass.
    if (!holderTurnFreed_.exchange(false) && (!look || *look > reached)) return;
    for (const auto& handed : holderTurns_.hand(reached)) {
        const auto found = awaitingHolderTurn_.find(handed.fd);
        if (found == awaitingHolderTurn_.end()) continue;
        FrontJob job = std::move(found->second);
        awaitingHolderTurn_.erase(found);
        // Before `admit`, which may watch the same socket again for a large body's turn.
        loop_.unwatch(handed.fd);
        job.holderTurn = handed.taken ? FrontJob::HolderTurn::held : FrontJob::HolderTurn::refused;
        if (handed.taken) job.heldTurn = HeldHolderTurn(giveBackHolderTurn_, job.holderTurnKey, handed.fd);
        admit(std::move(job));
    }
}

bool RequestAdmission::takesLargeTurn(const FrontJob& job) const {
    // The size check keeps the subtraction below from wrapping. A spooled job carries only its
    // header in `bytes`, so its body counts as 0 here.
    if (job.admission || job.piece || job.headerOnly || job.bytes.size() < job.headerEnd) return false;
    return largeBodyTakesTurn(job.connection->head, job.bytes.size() - job.headerEnd);
}

bool RequestAdmission::largeBodyTakesTurn(const RequestHead& head, std::size_t bodyBytes) const {
    return bodyBytes >= limits_.largeBodyBytes && (!hooks_.largeBodyTakesTurn || hooks_.largeBodyTakesTurn(head));
}

void RequestAdmission::awaitLargeTurn(FrontJob job) {
    const int fd = job.connection->fd;
    loop_.watchForHangUp(fd);
    const std::string holder = job.connection->holder;
    awaitingTurn_.emplace(fd, AwaitingTurn{std::move(job), now() + limits_.largeBodyTurnKept, ++awaited_});
    if (hooks_.awaitsLargeBodyTurn) hooks_.awaitsLargeBodyTurn(holder);
}

void RequestAdmission::handLargeTurns() {
    if (awaitingTurn_.empty()) return;
    const auto reached = now();
    const bool freed = largeTurnFreed_.exchange(false);
    // A look is also due a second after the last one: `take` renews the holder's last try, which
    // keeps its place in `largeBodyTurns_` from expiring while its request is still here.
    if (!freed && reached < nextTurnLook_ &&
        std::ranges::none_of(awaitingTurn_, [&](const auto& entry) { return entry.second.until <= reached; })) {
        return;
    }
    nextTurnLook_ = reached + std::chrono::seconds(1);
    // The map has no order of its own, so the jobs are sorted by the number they got when they
    // began to wait. The copy also lets the loop below erase entries.
    std::vector<std::pair<std::uint64_t, int>> order;
    for (const auto& [fd, waiting] : awaitingTurn_) order.emplace_back(waiting.order, fd);
    std::ranges::sort(order);
    for (const auto& [serial, fd] : order) {
        auto found = awaitingTurn_.find(fd);
        const auto taking = largeBodyTurns_.take(found->second.job.connection->holder, reached);
        // A job whose wait is over still gets a turn if one is free, and is refused only
        // otherwise. One set aside at 10 s with 5 s to wait stays at 14 s and leaves at 15 s
        // either way.
        if (taking != LargeBodyTurns::Taking::taken && found->second.until > reached) continue;
        FrontJob job = std::move(found->second.job);
        awaitingTurn_.erase(found);
        loop_.unwatch(fd);
        job.largeTurn = taking == LargeBodyTurns::Taking::taken ? FrontJob::LargeTurn::held : FrontJob::LargeTurn::refused;
        admit(std::move(job));
    }
}

std::string RequestAdmission::turnKey(const FrontJob& job) const {
    const FrontConnection& connection = *job.connection;
    // The hook sees the body, so it is asked only when the body is in memory, and only for a
    // request of no account.
    if (!hooks_.turnKey || !connection.holder.empty() || job.admission || job.piece || job.headerOnly ||
        job.spool.isOpen() || job.bytes.size() < job.headerEnd) {
        return {};
    }
    return hooks_.turnKey(connection.head, std::string_view(job.bytes).substr(job.headerEnd));
}

}  // namespace dovede::devserver
