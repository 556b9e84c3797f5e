#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace dovede {

// Maps are recognised by their member types rather than named, so that this header, read by
// nearly every model, does not bring both map headers with it.
template <typename M>
concept HashedMapLike = requires {
    typename M::key_type;
    typename M::mapped_type;
    typename M::hasher;
};

template <typename M>
concept OrderedMapLike = requires {
    typename M::key_type;
    typename M::mapped_type;
    typename M::key_compare;
};

// Feeds values into one hash, field by field. Lists feed their count and then their
// elements; optionals a presence flag and then the value; unordered maps their pairs
// independently of order, so that the hash agrees with equality.
class Hasher {
public:
    template <typename T>
    Hasher& combine(const T& value) {
        mix(hashOf(value));
        return *this;
    }

    template <typename... Ts>
    Hasher& combineAll(const Ts&... values) {
        (combine(values), ...);
        return *this;
    }

    // A record's hash over the members it lists once beside its struct,
    //     static constexpr auto members = std::tuple{&Person::id, &Person::displayName};
    // in that order; the same list is its codec's (FieldTable.hpp's fieldsOf).
    template <typename Record>
    static std::size_t ofMembers(const Record& record) {
        Hasher h;
        std::apply([&](const auto&... member) { h.combineAll(record.*member...); }, Record::members);
        return h.finalize();
    }

    std::size_t finalize() const { return seed_; }

    template <typename T>
    static std::size_t hashOf(const T& value) {
        return std::hash<T>{}(value);
    }
    template <typename T>
    static std::size_t hashOf(const std::optional<T>& value) {
        Hasher h;
        h.mix(value.has_value() ? 1 : 0);
        if (value) h.combine(*value);
        return h.finalize();
    }
    template <typename T>
    static std::size_t hashOf(const std::vector<T>& values) {
        Hasher h;
        h.mix(values.size());
        for (const auto& v : values) h.combine(v);
        return h.finalize();
    }
    template <typename K, typename V>
    static std::size_t hashOf(const std::pair<K, V>& pair) {
        return Hasher{}.combine(pair.first).combine(pair.second).finalize();
    }
    template <HashedMapLike M>
    static std::size_t hashOf(const M& map) {
        std::size_t sum = 0;
        for (const auto& entry : map) sum += Hasher{}.combine(entry.first).combine(entry.second).finalize();
        return Hasher{}.combine(map.size()).combine(sum).finalize();
    }
    template <OrderedMapLike M>
    static std::size_t hashOf(const M& map) {
        Hasher h;
        h.mix(map.size());
        for (const auto& entry : map) h.combine(entry.first).combine(entry.second);
        return h.finalize();
    }
    template <typename... Ts>
    static std::size_t hashOf(const std::variant<Ts...>& value) {
        Hasher h;
        h.mix(value.index());
        std::visit([&h](const auto& alternative) { h.combine(alternative); }, value);
        return h.finalize();
    }
    static std::size_t hashOf(const std::monostate&) { return 0; }

private:
    void mix(std::size_t value) {
        // boost::hash_combine's mixing, widened for 64-bit sizes.
        seed_ ^= value + 0x9e3779b97f4a7c15ULL + (seed_ << 6) + (seed_ >> 2);
    }

    std::size_t seed_ = 0;
};

}  // namespace dovede

// Declares std::hash for a type that provides `std::size_t hashValue() const`.
#define DOVEDE_STD_HASH(Type)                                                          \
    template <>                                                                        \
    struct std::hash<Type> {                                                           \
        std::size_t operator()(const Type& value) const noexcept { return value.hashValue(); } \
    }
