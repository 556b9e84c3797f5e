#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/importing/csv/GenericCSVImportPreset.hpp"
#include "core/importing/presentation/ImportSourceChoice.hpp"
#include "core/importing/session/ImportFileSelection.hpp"

// The first screens of the Import pane: the two source cards, what a choice of files becomes,
// and the texts of reading. File names come from the person's disk and are never trusted
// as markup by the screens that show them.
namespace dovede::ImportSourcePresentation {

inline constexpr std::string_view selectingDetail =
    "Create new Dovede projects from Todoist or another CSV file. This is a one-time import, not a sync.";
inline constexpr std::string_view analysingDetail = "The file stays on this device while Dovede prepares a preview.";
inline constexpr std::string_view readingLine = "Reading and validating the selected CSV\u2026";
inline constexpr std::string_view privacyNote =
    "CSV content is read only for this preview. Dovede does not retain the file, fetch source links, or match "
    "source assignees to Dovede people.";
inline constexpr std::string_view detailsTitle = "Export details and limits";
inline constexpr std::string_view oneFileLimit = "One CSV may be up to 25 MiB.";
inline constexpr std::string_view todoistHelpTitle = "How to export a Todoist project";
inline constexpr std::string_view todoistHelpAddress = "https://todoist.com/help/articles/import-or-export-a-project-as-a-csv-file";
inline constexpr std::string_view jiraHelpTitle = "How to export Jira Cloud issues";
inline constexpr std::string_view jiraHelpAddress =
    "https://support.atlassian.com/jira-software-cloud/docs/export-issues-in-csv-format/";

// The Todoist card's two notes, in order.
std::vector<std::string> todoistDetails();
// The CSV card's notes before its help link (the link only for Jira); `oneFileLimit` follows.
std::vector<std::string> genericDetails(GenericCSVImportPreset preset);
bool genericDetailsHaveHelpLink(GenericCSVImportPreset preset);
// The preset button's title and its accessibility hint.
std::string presetTitle(GenericCSVImportPreset preset);
std::string presetHint(GenericCSVImportPreset preset);

// The project a file becomes: its name without the extension, trimmed; "Imported tasks"
// when nothing is left.
std::string projectName(std::string_view fileName);

// Several files may be chosen only for Todoist, and not while the source of a pending
// import is asked for.
bool allowsSeveralFiles(ImportSourceChoice choice, bool reselectingPendingSource);

// Why a choice of `fileCount` files is refused before anything is registered; none when
// it is taken.
std::optional<std::string> refusal(ImportSourceChoice choice, std::size_t fileCount, bool reselectingPendingSource);

// What the session is handed for files registered under `token`, named in chosen order.
// Every destination starts as the user's own, with personal boards.
ImportFileSelection selection(std::string token, ImportSourceChoice choice, GenericCSVImportPreset preset,
                              const std::vector<std::string>& fileNames);

}  // namespace dovede::ImportSourcePresentation
