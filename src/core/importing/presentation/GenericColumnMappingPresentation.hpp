#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/importing/csv/GenericCSVConfiguration.hpp"
#include "core/importing/presentation/GenericColumnField.hpp"
#include "core/importing/presentation/ImportDispositionChoice.hpp"

// The column mapping card of a Jira or other CSV: column names as a person reads them, the
// preset's texts, and the edits, each returning the whole edited configuration for the
// session to analyse again. Headers and status values come from the file: plain text.
namespace dovede::GenericColumnMappingPresentation {

// The texts that differ between the two presets.
struct PresetTexts {
    std::string cardTitle;
    std::string columnHeading;
    std::string statusHeading;
    std::string retainToggle;
    bool showsJiraBaseURL = false;
};
PresetTexts presetTexts(GenericCSVImportPreset preset);

inline constexpr std::string_view fieldHeading = "Dovede field";
inline constexpr std::string_view destinationHeading = "Dovede destination";
inline constexpr std::string_view jiraBaseURLLabel = "Jira base URL (optional)";
inline constexpr std::string_view jiraBaseURLPrompt = "https://your-site.atlassian.net";
inline constexpr std::string_view jiraBaseURLHint = "HTTPS origin used only to compose inert issue links in imported details.";
inline constexpr std::string_view jiraBaseURLCaption =
    "When supplied, Dovede composes /browse/ links from Issue key. It does not open or fetch them.";
inline constexpr std::string_view assigneesNote =
    "Source assignees, parents, dates, comments, and links remain labelled text. They never become Dovede ownership, "
    "relationships, or attachments.";

// The header trimmed, "Unnamed column" when blank, with " (n)" for a repeated header.
std::string columnLabel(const CSVColumn& column);
// The label of the table's column with exactly that identity; none when there is none.
std::optional<std::string> columnTitle(const GenericCSVConfiguration& configuration, const CSVColumnID& id);
std::string placeholder(GenericColumnField field);
// The field menu's face: the chosen column's label, or the placeholder.
std::string shownTitle(const GenericCSVConfiguration& configuration, GenericColumnField field);
std::string columnCountLine(const GenericCSVConfiguration& configuration);

std::string statusRowLabel(const GenericStatusMapping& status);
std::string statusChoiceTitle(ImportDispositionChoice choice);

bool retains(const GenericCSVConfiguration& configuration);
// The kept columns the preset suggests, without those mapped to a field.
std::vector<CSVColumnID> suggestedRetainedColumns(const GenericCSVConfiguration& configuration);

// A column chosen (or cleared) for a field: a status column lists its values at Backlog,
// and the kept columns, when kept at all, are suggested again without the mapped ones.
GenericCSVConfiguration withColumn(GenericCSVConfiguration configuration, GenericColumnField field,
                                   std::optional<CSVColumnID> column);
GenericCSVConfiguration withRetain(GenericCSVConfiguration configuration, bool on);
GenericCSVConfiguration withStatusChoice(GenericCSVConfiguration configuration, std::size_t index,
                                         ImportDispositionChoice choice);
// Stored exactly as typed; the analysis judges them.
GenericCSVConfiguration withJiraBaseURL(GenericCSVConfiguration configuration, std::string text);
GenericCSVConfiguration withFixedProjectName(GenericCSVConfiguration configuration, std::string text);

}  // namespace dovede::GenericColumnMappingPresentation
