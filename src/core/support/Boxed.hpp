#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace dovede {

// A value kept on the heap with the behaviour of the value itself: copies copy it, equality
// and hashing are the value's. For a large member of a record kept by the hundred thousand
// in a union whose size is its largest case, so that one rare large case does not make
// every element as large. A moved-from box is empty and may only be assigned or destroyed.
template <typename T>
class Boxed {
public:
    // Implicit, so that a record is built and assigned from the plain value.
    Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}  // NOLINT(google-explicit-constructor)
    Boxed(const Boxed& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    const T& get() const { return *value_; }
    T& get() { return *value_; }
    operator const T&() const { return *value_; }  // NOLINT(google-explicit-constructor)
    const T* operator->() const { return value_.get(); }
    T* operator->() { return value_.get(); }

    friend bool operator==(const Boxed& lhs, const Boxed& rhs) {
        if (!lhs.value_ || !rhs.value_) return lhs.value_ == rhs.value_;
        return *lhs.value_ == *rhs.value_;
    }

private:
    std::unique_ptr<T> value_;
};

}  // namespace dovede

// The hash of the value, as if it were not boxed.
template <typename T>
struct std::hash<dovede::Boxed<T>> {
    std::size_t operator()(const dovede::Boxed<T>& boxed) const noexcept { return std::hash<T>{}(boxed.get()); }
};
