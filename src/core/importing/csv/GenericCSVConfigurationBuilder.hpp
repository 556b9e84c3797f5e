#pragma once

#include <expected>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/CSVTable.hpp"
#include "core/importing/csv/GenericCSVConfiguration.hpp"
#include "core/importing/csv/GenericCSVImportPreset.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"

// Proposes the first configuration of a freshly parsed generic CSV: the role columns by
// their header names, the columns kept as details and a disposition per status text.
namespace dovede::GenericCSVConfigurationBuilder {

std::expected<GenericCSVConfiguration, CSVParseFailure> suggested(const CSVTable& table,
                                                                  std::string_view sourceFingerprint,
                                                                  GenericCSVImportPreset preset,
                                                                  std::string_view fallbackProjectName,
                                                                  const ImportDestinationAuthority& authority,
                                                                  const ImportCancelTest& shouldCancel);
GenericCSVConfiguration suggested(const CSVTable& table, std::string_view sourceFingerprint,
                                  GenericCSVImportPreset preset, std::string_view fallbackProjectName,
                                  const ImportDestinationAuthority& authority);

// The columns to keep as details, in table order: every column not excluded (custom), or
// the known useful Jira columns and issue-link columns (Jira).
std::vector<CSVColumnID> suggestedRetainedColumns(const CSVTable& table, GenericCSVImportPreset preset,
                                                  const std::unordered_set<CSVColumnID>& excluding);

}  // namespace dovede::GenericCSVConfigurationBuilder
