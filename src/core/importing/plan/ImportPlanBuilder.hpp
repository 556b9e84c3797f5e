#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/csv/CSVParseFailure.hpp"
#include "core/importing/csv/GenericCSVConfiguration.hpp"
#include "core/importing/csv/GenericCSVImportPreset.hpp"
#include "core/importing/csv/GenericCSVMapping.hpp"
#include "core/importing/plan/ImportAnalysis.hpp"
#include "core/importing/plan/ImportDestinationAuthority.hpp"
#include "core/importing/plan/ImportDraft.hpp"
#include "core/importing/plan/NonEmptyArray.hpp"

// The entry of the import pipeline: the bytes of the chosen file (or files) are
// fingerprinted, parsed, adapted by the chosen source and validated. A failure of any
// stage ends the operation with nothing partial; problems travel in the draft and the
// analysis.
namespace dovede::ImportPlanBuilder {

struct DraftAnalysis {
    ImportDraft draft;
    ImportAnalysis analysis;
    friend bool operator==(const DraftAnalysis&, const DraftAnalysis&) = default;
};

struct ConfiguredDraftAnalysis {
    GenericCSVConfiguration configuration;
    ImportDraft draft;
    ImportAnalysis analysis;
    friend bool operator==(const ConfiguredDraftAnalysis&, const ConfiguredDraftAnalysis&) = default;
};

ImportAnalysis analyse(const ImportDraft& draft);
std::expected<ImportAnalysis, CSVParseFailure> analyse(const ImportDraft& draft, const ImportCancelTest& shouldCancel);

std::expected<DraftAnalysis, CSVParseFailure> todoist(std::string_view data, std::string_view projectName,
                                                      const ImportDestinationAuthority& authority,
                                                      const ImportCancelTest& shouldCancel);

// One destination per distinct file, in file order, each with its own file's source; a
// file with the same bytes as an earlier one is dropped with a duplicateSourceFile
// warning. Files and names of different counts fail with emptyFile.
std::expected<DraftAnalysis, CSVParseFailure> todoistBatch(const NonEmptyArray<std::string_view>& data,
                                                           const NonEmptyArray<std::string>& projectNames,
                                                           const ImportDestinationAuthority& authority,
                                                           const ImportCancelTest& shouldCancel);

std::expected<DraftAnalysis, CSVParseFailure> generic(std::string_view data, const GenericCSVMapping& mapping,
                                                      const ImportDestinationAuthority& authority,
                                                      const ImportCancelTest& shouldCancel);

std::expected<ConfiguredDraftAnalysis, CSVParseFailure> genericConfiguration(
    std::string_view data, GenericCSVImportPreset preset, std::string_view fallbackProjectName,
    const ImportDestinationAuthority& authority, const ImportCancelTest& shouldCancel);

std::expected<DraftAnalysis, CSVParseFailure> jira(std::string_view data, std::string_view fallbackProjectName,
                                                   const ImportDestinationAuthority& authority,
                                                   const ImportCancelTest& shouldCancel);

}  // namespace dovede::ImportPlanBuilder
