#pragma once

#include <string>

namespace dovede {

// One segment of a two-way picker in the main pane, ready to draw.
template <typename Value>
struct PickerSegment {
    Value value{};
    std::string label;
    bool selected = false;
    bool enabled = true;
    std::string helpText;

    friend bool operator==(const PickerSegment&, const PickerSegment&) = default;
};

}  // namespace dovede
