#pragma once

// JSON form of sets, for .cpp files only (pulls in nlohmann/json.hpp): an array in
// ascending order of the elements' JSON text, so the bytes are stable; on reading, repeated
// elements collapse.

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/json/JsonCoding.hpp"

template <typename T, typename H, typename E, typename A>
struct dovede::json::Codec<std::unordered_set<T, H, E, A>> {
    using Set = std::unordered_set<T, H, E, A>;
    static Json encode(const Set& set) {
        std::vector<Json> elements;
        elements.reserve(set.size());
        for (const auto& element : set) elements.push_back(Codec<T>::encode(element));
        std::sort(elements.begin(), elements.end());
        return Json(std::move(elements));
    }
    template <JsonValue V>
    static Set decode(const V& json) {
        auto elements = Codec<std::vector<T>>::decode(json);
        return Set(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
    }
};
