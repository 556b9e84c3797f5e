#pragma once

#include <expected>
#include <string_view>
#include <vector>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/CSVTable.hpp"
#include "core/importing/csv/GenericCSVMapping.hpp"
#include "core/importing/plan/ImportAdapterVersion.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportDraft.hpp"

// Any CSV with a column mapping becomes destinations grouped by project name, one task per
// non-blank row, a disposition per status and the kept columns as details. It only maps:
// limits and blank titles are validation's. Only cancellation fails.
namespace dovede::GenericCSVAdapter {

std::expected<ImportDraft, CSVParseFailure> adapt(const CSVTable& table, std::string_view sourceFingerprint,
                                                  const GenericCSVMapping& mapping,
                                                  const ImportDestinationAuthority& authority,
                                                  ImportAdapterVersion adapterVersion,
                                                  const std::vector<ImportProblem>& initialProblems,
                                                  const ImportCancelTest& shouldCancel);
ImportDraft adapt(const CSVTable& table, std::string_view sourceFingerprint, const GenericCSVMapping& mapping,
                  const ImportDestinationAuthority& authority, ImportAdapterVersion adapterVersion,
                  const std::vector<ImportProblem>& initialProblems);

}  // namespace dovede::GenericCSVAdapter
