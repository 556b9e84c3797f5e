#pragma once

#include <map>
#include <string>
#include <variant>

namespace dovede {

// The content of the settings file: one JSON object of keys to values. Text and yes/no
// values are the ones this program reads; any other value (written by someone else) is kept
// as its JSON text, so that the next write gives it back unchanged.
struct UserDefaultsDocument {
    struct OtherValue {
        std::string json;
        friend bool operator==(const OtherValue&, const OtherValue&) = default;
    };
    using Value = std::variant<std::string, bool, OtherValue>;

    std::map<std::string, Value> values;

    friend bool operator==(const UserDefaultsDocument&, const UserDefaultsDocument&) = default;
};

}  // namespace dovede
