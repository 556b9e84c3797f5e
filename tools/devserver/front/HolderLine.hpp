#pragma once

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
// Not locked: its owner guards it (the front end's hand-over lock).
template <class Item>
class HolderLine {
public:
    explicit HolderLine(std::size_t perHolder) : perHolder_(perHolder == 0 ? 1 : perHolder) {}

    void push(const std::string& holder, Item item) {
        auto& waiting = holders_[holder];
        if (waiting.items.empty()) turns_.push_back(holder);
        waiting.items.push_back(std::move(item));
        ++size_;
    }

    // The next item whose holder may take a worker, counted as being worked on until
    // `done(holder)`; nothing when every waiting holder has its share at work.
    std::optional<std::pair<std::string, Item>> pop() {
        for (std::size_t looked = 0; looked < turns_.size(); ++looked) {
            std::string holder = std::move(turns_.front());
            turns_.pop_front();
            auto& waiting = holders_[holder];
            if (waiting.working >= perHolder_) {
                turns_.push_back(std::move(holder));
                continue;
            }
            Item item = std::move(waiting.items.front());
            waiting.items.pop_front();
            ++waiting.working;
            --size_;
            if (!waiting.items.empty()) turns_.push_back(holder);
            return std::make_pair(std::move(holder), std::move(item));
        }
        return std::nullopt;
    }

    // An item of the holder that `pop` gave is done.
    void done(const std::string& holder) {
        const auto found = holders_.find(holder);
        if (found == holders_.end()) return;
        if (found->second.working > 0) --found->second.working;
        if (found->second.working == 0 && found->second.items.empty()) holders_.erase(found);
    }

    // Whether `pop` would give an item now.
    bool ready() const {
        for (const auto& holder : turns_) {
            if (holders_.at(holder).working < perHolder_) return true;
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
    struct Waiting {
        std::deque<Item> items;
        std::size_t working = 0;
    };
    std::size_t perHolder_;
    std::unordered_map<std::string, Waiting> holders_;
    // The holders with items waiting, in the order they are served.
    std::deque<std::string> turns_;
    std::size_t size_ = 0;
};

}  // namespace dovede::devserver
