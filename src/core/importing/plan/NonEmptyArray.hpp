/*
 * Keeps the first element as its own member, so code that receives this type can use it without an
 * emptiness check.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace dovede {

// A list that cannot be empty: a first element and the rest.
template <typename T>
struct NonEmptyArray {
    T first;
    std::vector<T> rest;

    // None for an empty list.
    static std::optional<NonEmptyArray> fromList(std::vector<T> list) {
        if (list.empty()) return std::nullopt;
        NonEmptyArray out{std::move(list.front()), {}};
        out.rest.reserve(list.size() - 1);
        // Starts at 1 because element 0 has already been moved into first.
        for (std::size_t i = 1; i < list.size(); ++i) out.rest.push_back(std::move(list[i]));
        return out;
    }

    std::vector<T> elements() const {
        std::vector<T> out;
        out.reserve(size());
        out.push_back(first);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }
    std::size_t size() const { return rest.size() + 1; }
    // Indexes run as in the original list: in a, b, c, index 2 reads rest[1], which is c. The
    // index must be below size(), as nothing checks it here.
    const T& operator[](std::size_t index) const { return index == 0 ? first : rest[index - 1]; }

    friend bool operator==(const NonEmptyArray&, const NonEmptyArray&) = default;
};

}  // namespace dovede
