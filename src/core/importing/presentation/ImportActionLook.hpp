#pragma once

#include <string>

#include "core/importing/session/ImportUserAction.hpp"
#include "core/models/shell/ThemeColor.hpp"

namespace dovede {

// The button of one action offered on a progress row: its identity among the row's
// buttons, its label and its colour.
struct ImportActionLook {
    ImportUserAction action = ImportUserAction::retry;
    std::string displayID;
    std::string label;
    ThemeColor color;

    friend bool operator==(const ImportActionLook&, const ImportActionLook&) = default;
};

}  // namespace dovede
