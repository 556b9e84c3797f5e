#pragma once

#include <optional>

#include "core/importing/PendingWorkspaceImportV1.hpp"
#include "core/importing/session/ImportAnalysisGeneration.hpp"
#include "core/importing/session/ImportFileSelection.hpp"

namespace dovede {

// Asks for one selection to be read and analysed. The receipt is present when the files
// choose again the source of a pending import, so the rebuilt plan resumes it.
struct ImportAnalysisRequest {
    ImportAnalysisGeneration generation;
    ImportFileSelection selection;
    std::optional<PendingWorkspaceImportV1> recoveryReceipt;

    friend bool operator==(const ImportAnalysisRequest&, const ImportAnalysisRequest&) = default;
};

}  // namespace dovede
