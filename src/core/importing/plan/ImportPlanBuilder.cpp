#include "core/importing/plan/ImportPlanBuilder.hpp"

#include <unordered_set>

#include "core/importing/csv/CSVParser.hpp"
#include "core/importing/csv/GenericCSVAdapter.hpp"
#include "core/importing/csv/GenericCSVConfigurationBuilder.hpp"
#include "core/importing/csv/TodoistCSVAdapter.hpp"
#include "core/importing/plan/ImportDigest.hpp"
#include "core/importing/plan/ImportValidator.hpp"

namespace dovede::ImportPlanBuilder {
namespace {

// The fingerprint is taken over the raw bytes, before parsing, so files that differ only in line
// endings have different ones.
struct ParsedFile {
    std::string fingerprint;
    CSVTable table;
};

// The stages every single-file operation begins with: poll, fingerprint, poll, parse.
std::expected<ParsedFile, CSVParseFailure> fingerprintAndParse(std::string_view data, const ImportCancelTest& shouldCancel) {
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    std::string fingerprint = ImportDigest::sha256(data);
    // Hashing takes no cancel test, so a cancel that arrives during it is noticed only here,
    // before the parse starts.
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    auto table = CSVParser::parse(data, shouldCancel);
    if (!table) return std::unexpected(table.error());
    return ParsedFile{std::move(fingerprint), std::move(*table)};
}

// Takes the draft as an expected so that callers can hand over an adapter's result directly: a
// failure passes through and validation is not run.
std::expected<DraftAnalysis, CSVParseFailure> analysed(std::expected<ImportDraft, CSVParseFailure> draft,
                                                       const ImportCancelTest& shouldCancel) {
    if (!draft) return std::unexpected(draft.error());
    auto analysis = ImportValidator::validate(*draft, shouldCancel);
    if (!analysis) return std::unexpected(analysis.error());
    // The draft can be moved only now, because validation reads it.
    return DraftAnalysis{std::move(*draft), std::move(*analysis)};
}

}  // namespace

// Without a cancel test the analysis comes back directly; the overload below can also return a
// failure.
ImportAnalysis analyse(const ImportDraft& draft) { return ImportValidator::validate(draft); }

std::expected<ImportAnalysis, CSVParseFailure> analyse(const ImportDraft& draft, const ImportCancelTest& shouldCancel) {
    return ImportValidator::validate(draft, shouldCancel);
}

std::expected<DraftAnalysis, CSVParseFailure> todoist(std::string_view data, std::string_view projectName,
                                                      const ImportDestinationAuthority& authority,
                                                      const ImportCancelTest& shouldCancel) {
    auto file = fingerprintAndParse(data, shouldCancel);
    if (!file) return std::unexpected(file.error());
    return analysed(TodoistCSVAdapter::adapt(file->table, file->fingerprint, projectName, authority, shouldCancel),
                    shouldCancel);
}

std::expected<DraftAnalysis, CSVParseFailure> todoistBatch(const NonEmptyArray<std::string_view>& data,
                                                           const NonEmptyArray<std::string>& projectNames,
                                                           const ImportDestinationAuthority& authority,
                                                           const ImportCancelTest& shouldCancel) {
    // Data and names are paired by index, so lists of different lengths are refused before
    // anything is hashed.
    if (data.size() != projectNames.size()) return std::unexpected(CSVParseFailure::emptyFile());
    std::unordered_set<std::string> seen;
    std::int64_t duplicates = 0;
    std::vector<ImportDraft> kept;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
        std::string fingerprint = ImportDigest::sha256(data[i]);
        if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
        // Duplicates are found by content, not by name: the first file with given bytes is kept,
        // and a later one is skipped along with its project name. For files A, B, A, A the kept
        // drafts are A and B, and the count is 2.
        if (!seen.insert(std::move(fingerprint)).second) {
            ++duplicates;
            continue;
        }
        auto single = todoist(data[i], projectNames[i], authority, shouldCancel);
        // One file that fails ends the whole batch, and the drafts kept so far are dropped.
        if (!single) return std::unexpected(single.error());
        // Only the draft is kept. The file's own analysis is discarded, since the merged draft is
        // validated again at the end.
        kept.push_back(std::move(single->draft));
    }
    if (kept.empty()) return std::unexpected(CSVParseFailure::emptyFile());

    ImportDraft merged;
    // The batch as a whole carries the first kept file's source; the other sources survive only on
    // their destinations.
    merged.source = kept.front().source;
    for (auto& draft : kept) {
        for (auto& destination : draft.destinations) {
            // Set before the destination is moved away, and copied because the draft may have
            // further destinations that need the same source.
            destination.source = draft.source;
            merged.destinations.push_back(std::move(destination));
        }
        merged.problems.insert(merged.problems.end(), draft.problems.begin(), draft.problems.end());
    }
    // One warning for each skipped file, after the problems of the kept files. It names no file,
    // so two skipped copies give two identical warnings.
    for (std::int64_t i = 0; i < duplicates; ++i) {
        merged.problems.push_back(
            ImportProblem{ImportProblem::Code::duplicateSourceFile, ImportProblemSeverity::warning, {}, {}, {}});
    }
    return analysed(std::move(merged), shouldCancel);
}

std::expected<DraftAnalysis, CSVParseFailure> generic(std::string_view data, const GenericCSVMapping& mapping,
                                                      const ImportDestinationAuthority& authority,
                                                      const ImportCancelTest& shouldCancel) {
    auto file = fingerprintAndParse(data, shouldCancel);
    if (!file) return std::unexpected(file.error());
    // A mapping given by the caller marks the draft as customV1; the Jira route goes through a
    // suggested configuration instead.
    return analysed(GenericCSVAdapter::adapt(file->table, file->fingerprint, mapping, authority,
                                             ImportAdapterVersion::customV1, {}, shouldCancel),
                    shouldCancel);
}

std::expected<ConfiguredDraftAnalysis, CSVParseFailure> genericConfiguration(
    std::string_view data, GenericCSVImportPreset preset, std::string_view fallbackProjectName,
    const ImportDestinationAuthority& authority, const ImportCancelTest& shouldCancel) {
    auto file = fingerprintAndParse(data, shouldCancel);
    if (!file) return std::unexpected(file.error());
    auto configuration = GenericCSVConfigurationBuilder::suggested(file->table, file->fingerprint, preset,
                                                                   fallbackProjectName, authority, shouldCancel);
    if (!configuration) return std::unexpected(configuration.error());
    // The draft is made from the configuration while it is still held here; it is moved into the
    // result only after validation has succeeded.
    auto result = analysed(configuration->makeDraft(shouldCancel), shouldCancel);
    if (!result) return std::unexpected(result.error());
    return ConfiguredDraftAnalysis{std::move(*configuration), std::move(result->draft), std::move(result->analysis)};
}

std::expected<DraftAnalysis, CSVParseFailure> jira(std::string_view data, std::string_view fallbackProjectName,
                                                   const ImportDestinationAuthority& authority,
                                                   const ImportCancelTest& shouldCancel) {
    // Jira is the generic route with the Jira preset; the suggested configuration is dropped and
    // only the draft and its analysis are returned.
    auto configured = genericConfiguration(data, GenericCSVImportPreset::jira, fallbackProjectName, authority, shouldCancel);
    if (!configured) return std::unexpected(configured.error());
    return DraftAnalysis{std::move(configured->draft), std::move(configured->analysis)};
}

}  // namespace dovede::ImportPlanBuilder
