/*
 * Holds one of two outcomes in a variant, so a caller asks which side is present or fetches it by
 * pointer and handles null.
 */
#pragma once

#include <utility>
#include <variant>

namespace dovede {

// Either a failure (`invalid`) or a value (`valid`).
template <typename Failure, typename Value>
struct Validation {
    struct Invalid {
        Failure failure;
        friend bool operator==(const Invalid&, const Invalid&) = default;
    };
    struct Valid {
        Value value;
        friend bool operator==(const Valid&, const Valid&) = default;
    };

    // Each side has its own wrapper struct, so the alternatives stay distinct even when Failure
    // and Value are the same type.
    std::variant<Invalid, Valid> state;

    static Validation invalid(Failure failure) { return {Invalid{std::move(failure)}}; }
    static Validation valid(Value value) { return {Valid{std::move(value)}}; }

    bool isValid() const { return std::holds_alternative<Valid>(state); }
    // The pointer leads into this object and must not be used after it is destroyed or reassigned.
    const Failure* failure() const {
        const auto* invalid = std::get_if<Invalid>(&state);
        return invalid ? &invalid->failure : nullptr;
    }
    const Value* value() const {
        const auto* valid = std::get_if<Valid>(&state);
        return valid ? &valid->value : nullptr;
    }

    friend bool operator==(const Validation&, const Validation&) = default;
};

}  // namespace dovede
