#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "core/support/identity/StdHash.hpp"

namespace dovede {

// An immutable value shared by every copy: copies copy a pointer, equality is the value's
// (short-cut when both hold the same object). For a large member of a state that is
// carried unchanged from one state to the next, such as the last analysis of an import
// while its draft is edited, so that a new state does not copy it. It is never changed in
// place: a new value is assigned whole.
template <typename T>
class SharedValue {
public:
    // Every default value shares one object, so that a record made empty and filled in
    // afterwards allocates nothing for it.
    SharedValue() : value_(defaultValue()) {}
    // Implicit, so that a record is built and assigned from the plain value.
    SharedValue(T value) : value_(std::make_shared<const T>(std::move(value))) {}  // NOLINT(google-explicit-constructor)
    // A part of a value held by another: it shares that value's object and keeps it alive,
    // so handing a part of a shared record on copies nothing. `part` must lie in `whole`'s
    // object.
    template <typename Whole>
    SharedValue(const SharedValue<Whole>& whole, const T& part) : value_(whole.value_, &part) {}
    // No moves of their own: a moved-from value still holds its object, so it stays readable.
    SharedValue(const SharedValue&) = default;
    SharedValue& operator=(const SharedValue&) = default;

    const T& get() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    // True when both copies hold the very same object.
    bool sharesWith(const SharedValue& other) const { return value_ == other.value_; }

    friend bool operator==(const SharedValue& a, const SharedValue& b) {
        return a.value_ == b.value_ || *a.value_ == *b.value_;
    }

private:
    template <typename Other>
    friend class SharedValue;

    static const std::shared_ptr<const T>& defaultValue() {
        static const std::shared_ptr<const T> value = std::make_shared<const T>();
        return value;
    }

    // Never null.
    std::shared_ptr<const T> value_;
};

}  // namespace dovede

// The hash of the value, as equality compares the values.
template <typename T>
struct std::hash<dovede::SharedValue<T>> {
    std::size_t operator()(const dovede::SharedValue<T>& value) const { return std::hash<T>{}(*value); }
};
