/*
 * Guesses a starting configuration from a table's headers and status cells. Headers are matched to
 * roles first, because the columns left without a role are the candidates for details. The status
 * columns chosen then decide which cells are read, and each distinct text gets a suggested
 * disposition. Ambiguous headers do not stop the guess; they become warnings stored in the
 * configuration, which later pass into the draft.
 */
#include "core/importing/csv/GenericCSVConfigurationBuilder.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "core/importing/ImportNormalization.hpp"

namespace dovede::GenericCSVConfigurationBuilder {
namespace {

using Candidates = std::initializer_list<std::string_view>;

// The normalized headers of the Jira columns worth keeping as details. Built once, on
// first use, and read-only afterwards.
const std::unordered_set<std::string>& usefulJiraDetailHeaders() {
    // Stored in normalized form because they are compared with the columns' normalized headers.
    // Spellings that normalize alike become one entry.
    static const std::unordered_set<std::string> headers = [] {
        std::unordered_set<std::string> out;
        for (std::string_view header :
             {"Priority", "Assignee", "Due date", "Environment", "Labels", "Component/s", "Component", "Components",
              "Affects Version/s", "Affects Version", "Affects Versions", "Fix Version/s", "Fix Version",
              "Fix Versions", "Parent", "Parent Link", "Parent key", "Parent summary", "Epic Link", "Epic Name",
              "Sprint", "Story Points", "Story point estimate", "Start date", "Comment", "Attachment",
              "Linked issues", "Issue Links", "Web Link", "Custom field (Epic Link)", "Custom field (Epic Name)",
              "Custom field (Sprint)", "Custom field (Story Points)", "Custom field (Story point estimate)",
              "Custom field (Start date)"}) {
            out.insert(ImportNormalization::header(header));
        }
        return out;
    }();
    return headers;
}

// Matched as a prefix, so a link column is kept whatever follows these words in its header.
const std::string& inwardLinkPrefix() {
    static const std::string prefix = ImportNormalization::header("Inward issue link");
    return prefix;
}
const std::string& outwardLinkPrefix() {
    static const std::string prefix = ImportNormalization::header("Outward issue link");
    return prefix;
}

// The leftmost column of the first candidate that matches any; a warning when that
// candidate matches several.
std::optional<CSVColumnID> roleColumn(const CSVTable& table, Candidates candidates, std::vector<ImportProblem>& problems) {
    // Candidate order goes before column order: with "Summary" at position 0 and "Title" at 3, the
    // candidates "Title", "Summary" choose position 3.
    for (std::string_view candidate : candidates) {
        const auto matches = table.columnsNamed(candidate);
        if (matches.empty()) continue;
        if (matches.size() > 1) {
            // The warning names the column that was chosen: for "Status" at positions 2 and 5,
            // that is 2.
            problems.push_back(ImportProblem{ImportProblem::Code::duplicateSemanticColumn, ImportProblemSeverity::warning,
                                             std::nullopt, matches.front(), std::nullopt});
        }
        return matches.front();
    }
    return std::nullopt;
}

// Custom files get backlog for every status, since their words have no known meaning here. For
// Jira, "closed" and "resolved" mean skip only as a status text; read from the category column
// they stay in the backlog, as does any unrecognized word.
ImportTaskDisposition suggestedDisposition(std::string_view status, GenericCSVImportPreset preset, bool isJiraCategory) {
    if (preset == GenericCSVImportPreset::custom) return ImportTaskDisposition::backlog();
    const std::string key = ImportNormalization::jiraIdentity(status);
    if (key == "in progress") return ImportTaskDisposition::inMotion();
    if (key == "done") return ImportTaskDisposition::skip();
    if ((key == "closed" || key == "resolved") && !isJiraCategory) return ImportTaskDisposition::skip();
    return ImportTaskDisposition::backlog();
}

}  // namespace

// Custom files keep every column outside the excluded set, even one with an empty header. Jira
// files keep only the listed headers and the issue links. The result follows table order.
std::vector<CSVColumnID> suggestedRetainedColumns(const CSVTable& table, GenericCSVImportPreset preset,
                                                  const std::unordered_set<CSVColumnID>& excluding) {
    std::vector<CSVColumnID> kept;
    for (const auto& column : table.columns) {
        if (excluding.contains(column.id)) continue;
        const std::string& header = column.id.normalizedHeader;
        if (preset == GenericCSVImportPreset::jira && !usefulJiraDetailHeaders().contains(header) &&
            !header.starts_with(inwardLinkPrefix()) && !header.starts_with(outwardLinkPrefix())) {
            continue;
        }
        kept.push_back(column.id);
    }
    return kept;
}

std::expected<GenericCSVConfiguration, CSVParseFailure> suggested(const CSVTable& table,
                                                                  std::string_view sourceFingerprint,
                                                                  GenericCSVImportPreset preset,
                                                                  std::string_view fallbackProjectName,
                                                                  const ImportDestinationAuthority& authority,
                                                                  const ImportCancelTest& shouldCancel) {
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    const bool jira = preset == GenericCSVImportPreset::jira;
    std::vector<ImportProblem> warnings;
    // The order of these calls is also the order of the warnings.
    const auto title = roleColumn(table, jira ? Candidates{"Summary"} : Candidates{"Title", "Summary"}, warnings);
    const auto description = roleColumn(table, {"Description"}, warnings);
    const auto statusCategory = jira ? roleColumn(table, {"Status Category"}, warnings) : std::nullopt;
    const auto statusText = roleColumn(table, {"Status"}, warnings);
    const auto project = roleColumn(table, jira ? Candidates{"Project name"} : Candidates{"Project", "Project name"}, warnings);
    const auto projectKey = jira ? roleColumn(table, {"Project key"}, warnings) : std::nullopt;
    const auto sourceID = roleColumn(table, jira ? Candidates{"Issue key"} : Candidates{"Source ID", "ID"}, warnings);
    const auto sourceURL =
        roleColumn(table, jira ? Candidates{"Issue URL", "URL"} : Candidates{"Source URL", "URL"}, warnings);

    GenericCSVMapping mapping;
    mapping.title = title;
    mapping.description = description;
    mapping.sourceID = sourceID;
    mapping.sourceURL = sourceURL;
    // The category is preferred and the status text fills its blank cells. If there is no status
    // text column, the fallback simply stays empty.
    if (statusCategory) {
        mapping.status = statusCategory;
        mapping.statusFallback = statusText;
    } else {
        mapping.status = statusText;
    }
    // Without a name column the project key takes its place and there is no fallback. If both are
    // missing, the fixed project name set below applies to every row.
    if (project) {
        mapping.project = project;
        mapping.projectFallback = projectKey;
    } else {
        mapping.project = projectKey;
    }
    // A column with a role must not appear again as a detail. Only the chosen column is excluded:
    // a second "Description" column is kept as a detail in a custom file, but dropped for Jira
    // because that header is not listed.
    std::unordered_set<CSVColumnID> roles;
    for (const auto* role : {&mapping.title, &mapping.description, &mapping.status, &mapping.statusFallback,
                             &mapping.project, &mapping.projectFallback, &mapping.sourceID, &mapping.sourceURL}) {
        if (*role) roles.insert(**role);
    }
    mapping.retainedColumns = suggestedRetainedColumns(table, preset, roles);
    mapping.defaultDisposition = ImportTaskDisposition::backlog();
    mapping.fixedProjectName = std::string(fallbackProjectName);

    // Without a status column the list stays empty and every task takes the default disposition.
    if (mapping.status) {
        // Each text with whether it was first read from the status category column.
        std::unordered_map<std::string, bool> fromCategory;
        for (const auto& row : table.rows) {
            if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
            std::string value = ImportNormalization::genericIdentity(row[*mapping.status]);
            bool isCategory = statusCategory.has_value();
            // A blank category cell hands over to the status text, so the value no longer counts
            // as a category. If both are blank, the empty text gets an entry too.
            if (value.empty()) {
                value = mapping.statusFallback ? ImportNormalization::genericIdentity(row[*mapping.statusFallback])
                                               : std::string();
                isCategory = false;
            }
            // The first reading of a text decides. If "Closed" is first read from the category and
            // later from the status text, it stays marked as a category and is suggested for the
            // backlog.
            fromCategory.try_emplace(std::move(value), isCategory);
        }
        std::vector<std::string> values;
        values.reserve(fromCategory.size());
        for (const auto& entry : fromCategory) values.push_back(entry.first);
        // The hash map has no fixed order; sorting gives the same list each time, in the same
        // order as the configuration's distinct status values.
        std::ranges::sort(values);
        for (const auto& value : values) {
            mapping.statuses.emplace_back(value, suggestedDisposition(value, preset, fromCategory.at(value)));
        }
    }
    // The empty braces are the Jira base URL, which starts out blank until it is typed in.
    return GenericCSVConfiguration{table, std::string(sourceFingerprint), preset, std::move(mapping), authority, {},
                                   std::move(warnings)};
}

GenericCSVConfiguration suggested(const CSVTable& table, std::string_view sourceFingerprint,
                                  GenericCSVImportPreset preset, std::string_view fallbackProjectName,
                                  const ImportDestinationAuthority& authority) {
    // Only cancellation makes the call above fail, so its result is read without a check.
    return *suggested(table, sourceFingerprint, preset, fallbackProjectName, authority, importNeverCancels);
}

}  // namespace dovede::GenericCSVConfigurationBuilder
