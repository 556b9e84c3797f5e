#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/shell/NavigationSection.hpp"

namespace dovede {

// What the heads-up screen reads from the store at one update. The items are read once
// and serve the counts, the filtered list, the selection and the reactions alike.
struct HeadsUpScreenInputs {
    // The inbox, in the store's order.
    std::vector<HeadsUpItem> items;
    std::optional<std::string> requestedRowID;
    std::optional<AssumptionID> selectedAssumptionID;
    NavigationSection navigation = NavigationSection::headsUp;

    friend bool operator==(const HeadsUpScreenInputs&, const HeadsUpScreenInputs&) = default;
};

}  // namespace dovede
