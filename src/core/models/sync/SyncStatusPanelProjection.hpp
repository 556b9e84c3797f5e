#pragma once

#include <string>
#include <vector>

#include "core/models/sync/SyncStatusRow.hpp"
#include "core/models/shell/ThemeColor.hpp"

namespace dovede {

// What the sync status panel shows: the freshness line with its dot, the rows, and its
// two buttons (resynchronising only for a shared project). The rows that only tell how
// the histories are kept (sequences, counts, the event log's path, the last skip) are
// `details`, shown under a "Details" disclosure; `rows` are the rest, in the same order.
struct SyncStatusPanelProjection {
    std::string freshnessText;
    ThemeColor freshnessTone;
    std::vector<SyncStatusRow> rows;
    std::vector<SyncStatusRow> details;
    std::string refreshLabel;
    bool buttonsEnabled = true;
    bool showsResync = false;

    friend bool operator==(const SyncStatusPanelProjection&, const SyncStatusPanelProjection&) = default;
};

}  // namespace dovede
