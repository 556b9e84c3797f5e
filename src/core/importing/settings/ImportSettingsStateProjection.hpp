/*
 * Carries display data from the projection to the pane as a plain value. The defaults describe a
 * stage with nothing to count or allow, so a builder sets only what its stage needs.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/importing/settings/ImportProgressRow.hpp"
#include "core/importing/settings/ImportSettingsStage.hpp"

namespace dovede {

// What the Import pane shows for one session state.
struct ImportSettingsStateProjection {
    ImportSettingsStage stage = ImportSettingsStage::sourceSelection;
    std::string title;
    std::string detail;
    std::int64_t projectCount = 0;
    std::int64_t activeTaskCount = 0;
    std::int64_t skippedTaskCount = 0;
    std::int64_t warningCount = 0;
    bool canContinueToPreview = false;
    bool canCommit = false;
    // Filled for the progress and finished stages; empty in the others.
    std::vector<ImportProgressRow> progressRows;

    friend bool operator==(const ImportSettingsStateProjection&, const ImportSettingsStateProjection&) = default;
};

}  // namespace dovede
