#pragma once

#include <optional>

#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/importing/csv/GenericCSVConfiguration.hpp"
#include "core/importing/plan/ImportAnalysis.hpp"
#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/session/ImportAnalysisGeneration.hpp"
#include "core/support/types/SharedValue.hpp"

namespace dovede {

// The editable mapping stage. While `isAnalysing`, `analysis` still describes the draft
// before the latest edit; the next accepted result replaces it. An edit makes a new state
// that shares the analysis and every destination it did not change with the one before.
struct ImportMappingState {
    // The newest accepted generation; only grows within one stage.
    ImportAnalysisGeneration generation;
    ImportDraft draft;
    SharedValue<ImportAnalysis> analysis;
    std::optional<GenericCSVConfiguration> genericConfiguration;
    bool isAnalysing = false;
    // The receipt of a pending import whose source was chosen again; carried unchanged.
    std::optional<PendingWorkspaceImportV1> recoveryReceipt;

    friend bool operator==(const ImportMappingState&, const ImportMappingState&) = default;
};

}  // namespace dovede
