#pragma once

#include <expected>

#include "core/importing/session/ImportFilePayload.hpp"
#include "core/importing/session/ImportFileReadFailure.hpp"
#include "core/importing/session/ImportFileSelection.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// The platform's file reader: the bytes of the files chosen under a selection's token,
// each token read once. The application's Import screens implement it.
class WorkspaceImportFileReading {
public:
    virtual ~WorkspaceImportFileReading() = default;

    // One file gives `single`, more give `batch`; the expected failures are values.
    virtual Task<std::expected<ImportFilePayload, ImportFileReadFailure>> readFile(ImportFileSelection selection) = 0;
};

}  // namespace dovede
