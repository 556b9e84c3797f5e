#pragma once

#include <string>
#include <variant>
#include <vector>

namespace dovede {

// One value of a world-model envelope's payload. Only facts about how work moves travel
// in a payload, so there are four kinds and no number or nested object.
struct WorldModelJSONValue {
    struct Null {
        friend bool operator==(const Null&, const Null&) = default;
    };
    using Array = std::vector<WorldModelJSONValue>;
    using Value = std::variant<std::string, bool, Array, Null>;

    Value value = Null{};

    static WorldModelJSONValue string(std::string text) { return {Value{std::move(text)}}; }
    static WorldModelJSONValue boolean(bool flag) { return {Value{flag}}; }
    static WorldModelJSONValue array(Array elements) { return {Value{std::move(elements)}}; }
    static WorldModelJSONValue null() { return {}; }

    friend bool operator==(const WorldModelJSONValue&, const WorldModelJSONValue&) = default;
};

}  // namespace dovede
