#pragma once

#include "devserver/front/FrontConnection.hpp"
#include "devserver/front/SpoolFile.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace dovede::devserver {

// One of an account's turns of a kind held by a request (`HolderTurns`), given back once
// the request is let go, whichever way it goes: answered, its client gone while it waited
// for a large body's turn, or the server stopping. A turn kept by a request no worker will
// answer would keep its account's next requests of the kind waiting until their wait is
// over, and refused, for as long as the server runs.
class HeldHolderTurn {
public:
    // Gives the key's turn taken for the connection back; `dueBack` when the request's
    // answer told its client to send it again at once (`sendAgainFirst`).
    using GiveBack = std::function<void(const std::string& key, int fd, bool dueBack)>;

    HeldHolderTurn() = default;
    HeldHolderTurn(const GiveBack& giveBack, std::string key, int fd)
        : giveBack_(&giveBack), key_(std::move(key)), fd_(fd) {}
    HeldHolderTurn(HeldHolderTurn&& other) noexcept
        : giveBack_(std::exchange(other.giveBack_, nullptr)), key_(std::move(other.key_)), fd_(other.fd_) {}
    HeldHolderTurn& operator=(HeldHolderTurn&& other) noexcept {
        if (this != &other) {
            release(false);
            giveBack_ = std::exchange(other.giveBack_, nullptr);
            key_ = std::move(other.key_);
            fd_ = other.fd_;
        }
        return *this;
    }
    HeldHolderTurn(const HeldHolderTurn&) = delete;
    HeldHolderTurn& operator=(const HeldHolderTurn&) = delete;
    ~HeldHolderTurn() { release(false); }

    void release(bool dueBack) {
        if (const GiveBack* giveBack = std::exchange(giveBack_, nullptr)) (*giveBack)(key_, fd_, dueBack);
    }

private:
    const GiveBack* giveBack_ = nullptr;
    std::string key_;
    int fd_ = -1;
};

// One step of a connection's requests for a worker, holding the connection: a whole
// request, its admission, or the next piece of its answer.
struct FrontJob {
    std::unique_ptr<FrontConnection> connection;
    std::string bytes;
    std::size_t headerEnd = 0;
    // The body was refused unread: the answer is the routes' length check, then the close.
    bool headerOnly = false;
    // The body, written to a file as it arrived; `bytes` is then the header section alone.
    SpoolFile spool;
    std::size_t spooled = 0;
    // Only the request's admission is asked for, before its body is read.
    bool admission = false;
    // Only the next piece of the connection's answer is asked for (`LaterAnswerBody`).
    bool piece = false;
    // Its large body's turn (`LargeBodyTurns`), decided on the loop before a worker sees it:
    // not asked for (not large, or not decided yet), held, or refused.
    enum class LargeTurn { none, held, refused };
    LargeTurn largeTurn = LargeTurn::none;
    // Its account's turn of its kind (`HolderTurns`), decided on the loop, or by the worker
    // that takes a connection's next request itself: the turn's key, and whether it is held
    // (`heldTurn` holds it) or refused (its wait over).
    std::string holderTurnKey;
    enum class HolderTurn { none, held, refused };
    HolderTurn holderTurn = HolderTurn::none;
    HeldHolderTurn heldTurn;
};

}  // namespace dovede::devserver
