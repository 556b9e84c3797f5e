#pragma once

#include <expected>
#include <string_view>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/CSVTable.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportDraft.hpp"

// A Todoist project export becomes one destination of task drafts: nesting through INDENT
// (a task's parent becomes a detail), sections through their names, notes as details.
// What is wrong with the file stands in the draft's problems; only cancellation fails.
namespace dovede::TodoistCSVAdapter {

std::expected<ImportDraft, CSVParseFailure> adapt(const CSVTable& table, std::string_view sourceFingerprint,
                                                  std::string_view projectName, const ImportDestinationAuthority& authority,
                                                  const ImportCancelTest& shouldCancel);
ImportDraft adapt(const CSVTable& table, std::string_view sourceFingerprint, std::string_view projectName,
                  const ImportDestinationAuthority& authority);

}  // namespace dovede::TodoistCSVAdapter
