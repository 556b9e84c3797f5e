#pragma once

#include <expected>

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

}  // namespace dovede::ImportValidator
