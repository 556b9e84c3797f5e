#pragma once

#include <expected>
#include <string_view>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/CSVTable.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportDraft.hpp"

// A Jira export drafted without manual mapping: the Jira suggestion, then its draft (with
// no base URL typed, so no issue links are made).
namespace dovede::JiraCSVPreset {

std::expected<ImportDraft, CSVParseFailure> adapt(const CSVTable& table, std::string_view sourceFingerprint,
                                                  std::string_view fallbackProjectName,
                                                  const ImportDestinationAuthority& authority,
                                                  const ImportCancelTest& shouldCancel);
ImportDraft adapt(const CSVTable& table, std::string_view sourceFingerprint, std::string_view fallbackProjectName,
                  const ImportDestinationAuthority& authority);

}  // namespace dovede::JiraCSVPreset
