#pragma once

#include "devserver/bodies/KeyedTextHash.hpp"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace dovede::devserver {

// The requests waiting for a worker, served round robin by holder (an account, or the one
// pool of requests without one): the next request goes to the holder after the one served
// last, and a holder with `perHolder` requests being worked on waits until one ends. One
// account's flood, from however many connections, then takes at most its share of the
// workers while anyone else waits, and never more than `perHolder` of them.
//
// Within a holder, requests may name a key (whom a request of no account speaks for: the
// account it signs in to, the session it refreshes): a holder's keys take its turns round
// robin too, and one key's requests take at most `perKey` of its workers at once. So the
// pool of requests without an account, which every client on the one address shares, is
// not taken whole by one client's flood of sign-ins to one account: everyone else's
// sign-ins and refreshes keep their own turns in it. Requests of no key ("") are bounded
// by their holder's share alone.
//
// Not locked: its owner guards it (the front end's hand-over lock).
template <class Item>
class HolderLine {
public:
    struct Turn {
        std::string holder;
        std::string key;
        Item item;
    };

    explicit HolderLine(std::size_t perHolder, std::size_t perKey = 1)
        : perHolder_(perHolder == 0 ? 1 : perHolder), perKey_(perKey == 0 ? 1 : perKey) {}

    void push(const std::string& holder, const std::string& key, Item item) {
        auto& waiting = holders_[holder];
        if (waiting.waitingItems == 0) turns_.push_back(holder);
        auto& keyed = waiting.keys[key];
        if (keyed.items.empty()) waiting.turns.push_back(key);
        keyed.items.push_back(std::move(item));
        ++waiting.waitingItems;
        ++size_;
    }

    // The next item whose holder and key may take a worker, counted as being worked on
    // until `done(holder, key)`; nothing when every waiting one has its share at work.
    std::optional<Turn> pop() {
        for (std::size_t looked = 0; looked < turns_.size(); ++looked) {
            std::string holder = std::move(turns_.front());
            turns_.pop_front();
            auto& waiting = holders_[holder];
            std::optional<std::string> key;
            if (waiting.working < perHolder_) key = nextKey(waiting);
            if (!key) {
                turns_.push_back(std::move(holder));
                continue;
            }
            auto& keyed = waiting.keys[*key];
            Item item = std::move(keyed.items.front());
            keyed.items.pop_front();
            ++keyed.working;
            ++waiting.working;
            --waiting.waitingItems;
            --size_;
            if (!keyed.items.empty()) waiting.turns.push_back(*key);
            if (waiting.waitingItems > 0) turns_.push_back(holder);
            return Turn{std::move(holder), std::move(*key), std::move(item)};
        }
        return std::nullopt;
    }

    // An item of the holder and key that `pop` gave is done.
    void done(const std::string& holder, const std::string& key) {
        const auto found = holders_.find(holder);
        if (found == holders_.end()) return;
        auto& waiting = found->second;
        if (waiting.working > 0) --waiting.working;
        if (const auto keyed = waiting.keys.find(key); keyed != waiting.keys.end()) {
            if (keyed->second.working > 0) --keyed->second.working;
            if (keyed->second.working == 0 && keyed->second.items.empty()) waiting.keys.erase(keyed);
        }
        if (waiting.working == 0 && waiting.waitingItems == 0) holders_.erase(found);
    }

    // Whether `pop` would give an item now.
    bool ready() const {
        for (const auto& holder : turns_) {
            const auto& waiting = holders_.at(holder);
            if (waiting.working >= perHolder_) continue;
            for (const auto& key : waiting.turns) {
                if (mayWork(key, waiting.keys.at(key))) return true;
            }
        }
        return false;
    }

    std::size_t size() const { return size_; }

    void clear() {
        holders_.clear();
        turns_.clear();
        size_ = 0;
    }

private:
    struct Keyed {
        std::deque<Item> items;
        std::size_t working = 0;
    };
    struct Waiting {
        // By the pool's turn keys, which name what a client sent (an address it signs in to).
        std::unordered_map<std::string, Keyed, KeyedTextHash> keys;
        // The keys with items waiting, in the order they are served.
        std::deque<std::string> turns;
        std::size_t working = 0;
        std::size_t waitingItems = 0;
    };

    bool mayWork(const std::string& key, const Keyed& keyed) const { return key.empty() || keyed.working < perKey_; }

    // The holder's next key whose requests may take a worker, taken off its turns.
    std::optional<std::string> nextKey(Waiting& waiting) const {
        for (std::size_t looked = 0; looked < waiting.turns.size(); ++looked) {
            std::string key = std::move(waiting.turns.front());
            waiting.turns.pop_front();
            if (mayWork(key, waiting.keys.at(key))) return key;
            waiting.turns.push_back(std::move(key));
        }
        return std::nullopt;
    }

    std::size_t perHolder_;
    std::size_t perKey_;
    std::unordered_map<std::string, Waiting> holders_;
    // The holders with items waiting, in the order they are served.
    std::deque<std::string> turns_;
    std::size_t size_ = 0;
};

}  // namespace dovede::devserver
