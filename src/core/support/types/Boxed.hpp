#pragma once

#include <cstddef>
#include <utility>

#include "core/support/identity/StdHash.hpp"

namespace dovede {

// A value kept on the heap with the behaviour of the value itself: copies copy it, equality
// and hashing are the value's. For a large member of a record kept by the hundred thousand
// in a union whose size is its largest case, so that one rare large case does not make
// every element as large. A moved-from box is empty and may only be assigned or destroyed.
template <typename T>
class Boxed {
public:
    // Implicit, so that a record is built and assigned from the plain value.
    Boxed(T value) : value_(new T(std::move(value))) {}  // NOLINT(google-explicit-constructor)
    Boxed(const Boxed& other) : value_(other.value_ ? new T(*other.value_) : nullptr) {}
    Boxed(Boxed&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    Boxed& operator=(const Boxed& other) {
        if (this != &other) {
            T* copy = other.value_ ? new T(*other.value_) : nullptr;
            delete value_;
            value_ = copy;
        }
        return *this;
    }
    Boxed& operator=(Boxed&& other) noexcept {
        if (this != &other) {
            delete value_;
            value_ = std::exchange(other.value_, nullptr);
        }
        return *this;
    }
    ~Boxed() { delete value_; }

    const T& get() const { return *value_; }
    T& get() { return *value_; }
    operator const T&() const { return *value_; }  // NOLINT(google-explicit-constructor)
    const T* operator->() const { return value_; }
    T* operator->() { return value_; }

    friend bool operator==(const Boxed& lhs, const Boxed& rhs) {
        if (!lhs.value_ || !rhs.value_) return lhs.value_ == rhs.value_;
        return *lhs.value_ == *rhs.value_;
    }

private:
    // Owned; a plain pointer rather than std::unique_ptr keeps <memory> out of every file
    // that reads an event.
    T* value_ = nullptr;
};

}  // namespace dovede

// The hash of the value, as if it were not boxed.
template <typename T>
struct std::hash<dovede::Boxed<T>> {
    std::size_t operator()(const dovede::Boxed<T>& boxed) const noexcept { return std::hash<T>{}(boxed.get()); }
};
