#pragma once

#include <atomic>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace dovede {

// A list of values with the behaviour of a vector of them, each element held behind a
// pointer shared by every copy of the list. A copy of the list copies pointers, not
// elements; a change reached through a non-const access copies the one element it touches,
// and only while another copy still holds it. So a large record edited one element at a
// time (an import draft of many destinations, one name typed) costs per edit the element
// that changed, and the untouched elements stay the very same objects from copy to copy.
// Equality is the elements', short-cut where both lists hold the same object.
//
// Reading through a const list never copies; a non-const access copies a shared element
// even when it only reads, so read through a const reference. As with every copy-on-write
// value, a reference taken through a non-const access is good until the list is next
// copied: write through it before copying the list, not after.
//
// The elements may be read on several threads at once (copies of one list on a worker and
// on the main thread); one copy of the list is used by one thread at a time.
template <typename T>
class CopyOnWriteList {
    using Slot = std::shared_ptr<T>;
    using Slots = std::vector<Slot>;

    template <bool Mutable>
    class Iterator {
        using Base = std::conditional_t<Mutable, typename Slots::iterator, typename Slots::const_iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Mutable, T*, const T*>;
        using reference = std::conditional_t<Mutable, T&, const T&>;

        Iterator() = default;
        explicit Iterator(Base at) : at_(at) {}
        // A mutable iterator reads as a const one.
        operator Iterator<false>() const  // NOLINT(google-explicit-constructor)
            requires Mutable
        {
            return Iterator<false>(typename Slots::const_iterator(at_));
        }

        reference operator*() const { return **at_; }
        pointer operator->() const { return at_->get(); }
        reference operator[](difference_type n) const { return *at_[n]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(at_++); }
        Iterator& operator--() {
            --at_;
            return *this;
        }
        Iterator operator--(int) { return Iterator(at_--); }
        Iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

    private:
        Base at_{};
    };

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using iterator = Iterator<true>;
    using const_iterator = Iterator<false>;

    CopyOnWriteList() = default;
    CopyOnWriteList(std::initializer_list<T> values) {
        slots_.reserve(values.size());
        for (const auto& value : values) slots_.push_back(std::make_shared<T>(value));
    }
    // Implicit, so that a record is built from a plain vector as before.
    CopyOnWriteList(std::vector<T> values) {  // NOLINT(google-explicit-constructor)
        slots_.reserve(values.size());
        for (auto& value : values) slots_.push_back(std::make_shared<T>(std::move(value)));
    }
    CopyOnWriteList& operator=(std::initializer_list<T> values) { return *this = CopyOnWriteList(values); }

    // --- Reading: never copies an element
    size_type size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    const T& operator[](size_type index) const { return *slots_[index]; }
    const T& at(size_type index) const { return *slots_.at(index); }
    const T& front() const { return *slots_.front(); }
    const T& back() const { return *slots_.back(); }
    const_iterator begin() const { return const_iterator(slots_.cbegin()); }
    const_iterator end() const { return const_iterator(slots_.cend()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    // The element as it is shared: two lists hold the same object when these are equal.
    std::shared_ptr<const T> shared(size_type index) const { return slots_.at(index); }

    // --- Changing: each access copies the element it reaches while another list holds it
    T& operator[](size_type index) { return own(slots_[index]); }
    T& at(size_type index) { return own(slots_.at(index)); }
    T& front() { return own(slots_.front()); }
    T& back() { return own(slots_.back()); }
    // Takes every element for change.
    iterator begin() {
        for (auto& slot : slots_) own(slot);
        return iterator(slots_.begin());
    }
    iterator end() { return iterator(slots_.end()); }

    void push_back(const T& value) { slots_.push_back(std::make_shared<T>(value)); }
    void push_back(T&& value) { slots_.push_back(std::make_shared<T>(std::move(value))); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        return *slots_.emplace_back(std::make_shared<T>(std::forward<Args>(args)...));
    }
    void pop_back() { slots_.pop_back(); }
    void reserve(size_type count) { slots_.reserve(count); }
    void clear() { slots_.clear(); }
    // New elements are default values, each an object of its own.
    void resize(size_type count) {
        if (count <= slots_.size()) {
            slots_.resize(count);
            return;
        }
        slots_.reserve(count);
        while (slots_.size() < count) slots_.push_back(std::make_shared<T>());
    }

    friend bool operator==(const CopyOnWriteList& a, const CopyOnWriteList& b) {
        if (a.slots_.size() != b.slots_.size()) return false;
        for (size_type i = 0; i < a.slots_.size(); ++i) {
            if (a.slots_[i] != b.slots_[i] && !(*a.slots_[i] == *b.slots_[i])) return false;
        }
        return true;
    }

private:
    // The element for change: a copy of its own while another list (on any thread) holds it.
    static T& own(Slot& slot) {
        if (slot.use_count() != 1) {
            slot = std::make_shared<T>(std::as_const(*slot));
            return *slot;
        }
        // The last other holder may have let go on another thread just now, after reading
        // the element: its release of the count is ordered before this change.
        std::atomic_thread_fence(std::memory_order_acquire);
        return *slot;
    }

    Slots slots_;
};

}  // namespace dovede
