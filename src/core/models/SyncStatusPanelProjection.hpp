#pragma once

#include <string>
#include <vector>

#include "core/models/SyncStatusRow.hpp"
#include "core/models/ThemeColor.hpp"

namespace dovede {

// What the sync status panel shows: the freshness line with its dot, the rows, and its
// two buttons (resynchronising only for a shared project).
struct SyncStatusPanelProjection {
    std::string freshnessText;
    ThemeColor freshnessTone;
    std::vector<SyncStatusRow> rows;
    std::string refreshLabel;
    bool buttonsEnabled = true;
    bool showsResync = false;

    friend bool operator==(const SyncStatusPanelProjection&, const SyncStatusPanelProjection&) = default;
};

}  // namespace dovede
