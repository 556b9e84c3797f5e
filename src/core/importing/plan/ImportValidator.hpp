#pragma once

#include <expected>
#include <optional>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/plan/ImportAnalysis.hpp"
#include "core/importing/plan/ImportDraft.hpp"

// The gate between what an adapter read and what is sent: checks a draft against the
// import limits and turns every destination that passes into a commit intent. Every
// defect is a problem in the analysis; only cancellation fails.
namespace dovede::ImportValidator {

std::expected<ImportAnalysis, CSVParseFailure> validate(const ImportDraft& draft, const ImportCancelTest& shouldCancel);
ImportAnalysis validate(const ImportDraft& draft);

// The problem that keeps one task out of its intent (a blank or too long title, a too
// large composed summary, a status that cannot be imported), by the same checks as
// `validate`, which raises it; nothing for a task that passes. A skipped task is checked
// too: its problem still blocks the import.
std::optional<ImportProblem> taskProblem(const ImportTaskDraft& task, const ImportSource& source);

}  // namespace dovede::ImportValidator
