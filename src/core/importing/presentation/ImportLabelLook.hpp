#pragma once

#include <string>

#include "core/models/shell/ThemeColor.hpp"

namespace dovede {

// A line or chip of the Import screens: its words, its symbol (empty for none) and the
// colour token it is drawn in.
struct ImportLabelLook {
    std::string text;
    std::string symbol;
    ThemeColor color;

    friend bool operator==(const ImportLabelLook&, const ImportLabelLook&) = default;
};

}  // namespace dovede
