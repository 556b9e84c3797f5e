/*
 * Turns table rows into tasks grouped under destinations in a single pass. Before the pass, the
 * mapping's columns are checked against the table and its statuses are indexed. Each row then
 * yields a destination name, a disposition and its details, and the finished task is moved into
 * the destination of that name. Destinations stand in order of first appearance and tasks in row
 * order. Problems found on the way are collected in the draft and do not stop the pass.
 */
#include "core/importing/csv/GenericCSVAdapter.hpp"

#include <algorithm>
#include <unordered_map>

#include "core/importing/ImportNormalization.hpp"
#include "core/importing/csv/JiraSourceURL.hpp"
#include "core/importing/plan/ImportDigest.hpp"

namespace dovede::GenericCSVAdapter {
namespace {

// An unmapped column reads as empty, so callers need no check of their own.
std::string_view cell(const CSVRow& row, const std::optional<CSVColumnID>& column) {
    return column ? row[*column] : std::string_view();
}

// The text comes back untrimmed: from "  " and " A " the result is " A ". Callers trim or
// normalize it.
std::string_view firstNonBlank(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) {
        if (!ImportNormalization::isBlank(text)) return text;
    }
    return {};
}

// A blank value adds no detail, so tasks carry no empty entries.
void append(std::string_view label, std::string_view value, std::vector<ImportedDetail>& details) {
    const std::string_view trimmed = ImportNormalization::trimmedView(value);
    if (!trimmed.empty()) details.push_back(ImportedDetail{std::string(label), std::string(trimmed)});
}

}  // namespace

std::expected<ImportDraft, CSVParseFailure> adapt(const CSVTable& table, std::string_view sourceFingerprint,
                                                  const GenericCSVMapping& mapping,
                                                  const ImportDestinationAuthority& authority,
                                                  ImportAdapterVersion adapterVersion,
                                                  const std::vector<ImportProblem>& initialProblems,
                                                  const ImportCancelTest& shouldCancel) {
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    ImportDraft draft;
    draft.source = ImportSource{adapterVersion == ImportAdapterVersion::todoistV1 ? ImportSourceKind::todoistCSV
                                                                                  : ImportSourceKind::genericCSV,
                                adapterVersion, std::string(sourceFingerprint)};

    // The table's columns by identity, with their headers (the labels of kept columns).
    std::unordered_map<CSVColumnID, std::string_view> present;
    // The header views point into the table, which must stay unchanged while the map is in use.
    present.reserve(table.columns.size());
    for (const auto& column : table.columns) present.emplace(column.id, column.header);
    // A mapped column that the table does not have is treated as if it were never mapped.
    const auto resolved = [&](const std::optional<CSVColumnID>& choice) -> std::optional<CSVColumnID> {
        if (choice && present.contains(*choice)) return choice;
        return std::nullopt;
    };

    // Without a title column no row is read. The result is still a draft, with one destination
    // that holds no tasks and one blocking problem.
    if (!resolved(mapping.title)) {
        draft.destinations.push_back(ImportDestinationDraft{mapping.fixedProjectName, authority, {}, std::nullopt});
        draft.problems.push_back(
            ImportProblem{ImportProblem::Code::missingRequiredColumn, ImportProblemSeverity::blocking, {}, {}, {}});
        return draft;
    }
    const auto title = resolved(mapping.title);
    const auto description = resolved(mapping.description);
    const auto status = resolved(mapping.status);
    const auto statusFallback = resolved(mapping.statusFallback);
    const auto project = resolved(mapping.project);
    const auto projectFallback = resolved(mapping.projectFallback);
    const auto sourceID = resolved(mapping.sourceID);
    const auto sourceURL = resolved(mapping.sourceURL);
    const bool makesLinks = sourceID && mapping.sourceURLBase;

    // Kept in file order; a repeated entry keeps its place among equals and gives its own
    // detail.
    std::vector<CSVColumnID> retained;
    for (const auto& column : mapping.retainedColumns) {
        if (present.contains(column)) retained.push_back(column);
    }
    // Source indexes 4, 1, 4 become 1, 4, 4.
    std::ranges::stable_sort(retained, {}, &CSVColumnID::sourceIndex);

    // The first entry of each status text, so a lookup is one hash probe, not a scan.
    std::unordered_map<std::string_view, const ImportTaskDisposition*> dispositions;
    dispositions.reserve(mapping.statuses.size());
    // Keys and pointers refer into the mapping, so nothing is copied. A lookup normalizes only the
    // cell, so an entry matches only if its source value is already in that normalized form.
    for (const auto& entry : mapping.statuses) dispositions.emplace(entry.sourceValue, &entry.disposition);

    draft.problems = initialProblems;
    std::unordered_map<std::string, std::size_t> destinationIndex;
    const std::string fixedName = ImportNormalization::genericIdentity(mapping.fixedProjectName);

    for (const auto& row : table.rows) {
        if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
        if (row.isBlank()) continue;

        // With a project column, a row falls back to the second column and then to "Ungrouped".
        // The fixed name serves only when there is no project column, and it is normalized like
        // the others so that equal names compare equal.
        std::string name = project ? ImportNormalization::genericIdentity(
                                         firstNonBlank({cell(row, project), cell(row, projectFallback), "Ungrouped"}))
                                   : fixedName;
        // Two blank cells give an empty text, which can still match an entry whose source value is
        // empty.
        const std::string statusValue =
            ImportNormalization::genericIdentity(firstNonBlank({cell(row, status), cell(row, statusFallback)}));
        const auto found = dispositions.find(statusValue);
        const ImportTaskDisposition disposition = found != dispositions.end() ? *found->second : mapping.defaultDisposition;
        // The row keeps the default disposition either way. The warning is given once per affected
        // row, and a blank status gives none.
        if (status && found == dispositions.end() && !statusValue.empty()) {
            draft.problems.push_back(ImportProblem{ImportProblem::Code::unmappedStatus, ImportProblemSeverity::warning,
                                                   row.logicalRecord, mapping.status, std::nullopt});
        }

        std::vector<ImportedDetail> details;
        append("Source ID", cell(row, sourceID), details);
        // A link needs both the ID column and a base; a URL in the row itself goes before it.
        const std::string madeLink =
            makesLinks ? JiraSourceURL::make(*mapping.sourceURLBase, cell(row, sourceID)) : std::string();
        append("Source URL", firstNonBlank({cell(row, sourceURL), madeLink}), details);
        for (const auto& column : retained) {
            // The lookup cannot fail, since the retained columns were filtered by this same map.
            const std::string_view header = present.at(column);
            append(header.empty() ? std::string_view("Unnamed column") : header, row[column], details);
        }

        // The title is trimmed and may end up empty, while the description is kept exactly as
        // read. The key is given the fingerprint and the record number, not the cells.
        ImportTaskDraft task{ImportDigest::sourceRowKey(sourceFingerprint, row.logicalRecord),
                             row.logicalRecord,
                             ImportNormalization::trimmed(cell(row, title)),
                             std::string(cell(row, description)),
                             std::move(details),
                             std::nullopt,
                             disposition};
        // The size before the push is the new destination's index: the third new name gets 2. The
        // map copies the name, so it can still be moved below. Indexes stay valid when the vector
        // grows, which pointers would not.
        auto [at, added] = destinationIndex.try_emplace(name, draft.destinations.size());
        if (added) draft.destinations.push_back(ImportDestinationDraft{std::move(name), authority, {}, std::nullopt});
        draft.destinations[at->second].tasks.push_back(std::move(task));
    }
    // A table with no rows, or only blank ones, still gives one destination to import into.
    if (draft.destinations.empty()) {
        draft.destinations.push_back(ImportDestinationDraft{fixedName, authority, {}, std::nullopt});
    }
    return draft;
}

ImportDraft adapt(const CSVTable& table, std::string_view sourceFingerprint, const GenericCSVMapping& mapping,
                  const ImportDestinationAuthority& authority, ImportAdapterVersion adapterVersion,
                  const std::vector<ImportProblem>& initialProblems) {
    // Dereferencing relies on cancellation being the only failure.
    return *adapt(table, sourceFingerprint, mapping, authority, adapterVersion, initialProblems, importNeverCancels);
}

}  // namespace dovede::GenericCSVAdapter
