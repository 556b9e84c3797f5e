#pragma once

#include <string>
#include <variant>

namespace dovede {

// One item of a drop, as the platform hands it over: raw bytes of a text format, a
// string the platform already decoded, or anything else.
struct DropItem {
    struct Data {
        std::string bytes;
        friend bool operator==(const Data&, const Data&) = default;
    };
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Other {
        friend bool operator==(const Other&, const Other&) = default;
    };

    std::variant<Data, Text, Other> content;

    friend bool operator==(const DropItem&, const DropItem&) = default;
};

}  // namespace dovede
