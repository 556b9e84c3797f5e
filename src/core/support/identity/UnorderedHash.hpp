#pragma once

#include <cstddef>
#include <unordered_set>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The hash of a set that agrees with set equality: the count and the order-independent
// sum of the elements' hashes.
template <typename T, typename H, typename E, typename A>
std::size_t unorderedHash(const std::unordered_set<T, H, E, A>& set) {
    std::size_t sum = 0;
    for (const auto& element : set) sum += Hasher::hashOf(element);
    return Hasher{}.combine(set.size()).combine(sum).finalize();
}

template <typename T, typename H, typename E, typename A>
std::size_t unorderedHash(const std::optional<std::unordered_set<T, H, E, A>>& set) {
    return set ? Hasher{}.combine(1).combine(unorderedHash(*set)).finalize() : Hasher{}.combine(0).finalize();
}

}  // namespace dovede
