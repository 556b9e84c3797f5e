/*
 * Supplies the texts of the source cards and turns a choice of files into the selection an import
 * session starts from. A choice passes through three steps: whether several files may be picked,
 * whether the picked number is refused, and then the building of the selection, which derives a
 * project name from each file name it uses. The last step does not repeat the refusal check, so
 * callers need to run that first.
 */
#include "core/importing/presentation/ImportSourcePresentation.hpp"

#include <cassert>

namespace dovede::ImportSourcePresentation {

namespace {

// A fixed ASCII set, independent of the locale and defined for negative char values, which
// std::isspace is not. Bytes of multi-byte UTF-8 characters never match, so trimming cannot split
// one.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::vector<std::string> todoistDetails() {
    return {"Todoist project exports omit completed tasks and do not preserve recurring-task start dates. "
            "Relative-date exports such as +1 day are retained as source text.",
            "Choose up to 25 project CSVs at once, totalling no more than 25 MiB. Split larger migrations into separate "
            "runs."};
}

std::vector<std::string> genericDetails(GenericCSVImportPreset preset) {
    if (preset == GenericCSVImportPreset::custom) {
        return {"Dovede suggests common title, description, status, project, ID, and URL columns. Review and correct the "
                "mapping before previewing the import."};
    }
    return {"Export CSV with all fields when comments and source metadata matter. Attachment links remain inert text; "
            "attachment files are not imported."};
}

bool genericDetailsHaveHelpLink(GenericCSVImportPreset preset) { return preset == GenericCSVImportPreset::jira; }

std::string presetTitle(GenericCSVImportPreset preset) {
    // Only jira is tested here and in presetHint, while genericDetails tests for custom. A further
    // preset would therefore get the title "Other CSV" but the export notes of the Jira branch, so
    // all these functions need a look when the enum grows.
    return preset == GenericCSVImportPreset::jira ? "Jira" : "Other CSV";
}

std::string presetHint(GenericCSVImportPreset preset) {
    return preset == GenericCSVImportPreset::jira ? "Suggests Jira Cloud columns" : "Starts from common CSV column names";
}

std::string projectName(std::string_view fileName) {
    // The last path component only, then without its extension.
    if (const auto slash = fileName.find_last_of('/'); slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    // Only the last extension goes: "plan.v2.csv" becomes "plan.v2". A dot in first place is kept,
    // so ".csv" stays ".csv" instead of becoming empty.
    if (const auto dot = fileName.find_last_of('.'); dot != std::string_view::npos && dot > 0) fileName = fileName.substr(0, dot);
    while (!fileName.empty() && isSpace(fileName.front())) fileName.remove_prefix(1);
    while (!fileName.empty() && isSpace(fileName.back())) fileName.remove_suffix(1);
    // Trimming comes after the extension is cut, so "Work .csv" gives "Work", and "  .csv" is
    // reduced to nothing and takes the fallback name.
    return fileName.empty() ? std::string("Imported tasks") : std::string(fileName);
}

bool allowsSeveralFiles(ImportSourceChoice choice, bool reselectingPendingSource) {
    return choice == ImportSourceChoice::todoist && !reselectingPendingSource;
}

std::optional<std::string> refusal(ImportSourceChoice choice, std::size_t fileCount, bool reselectingPendingSource) {
    // Tested before the source kind, so choosing 2 files for a pending generic import gives the
    // message about the pending project. A count of 0 passes both tests and is left to the caller.
    if (fileCount > 1 && reselectingPendingSource) return "Choose the one CSV used for the pending project.";
    if (fileCount > 1 && choice == ImportSourceChoice::generic) return "Choose one generic CSV file.";
    return std::nullopt;
}

ImportFileSelection selection(std::string token, ImportSourceChoice choice, GenericCSVImportPreset preset,
                              const std::vector<std::string>& fileNames) {
    // Callers must pass at least one name: the assertion vanishes when NDEBUG is defined, and both
    // front() and the dereference below depend on a non-empty list.
    assert(!fileNames.empty());
    using Source = ImportFileSelection::Source;
    const auto authority = ImportDestinationAuthority::personal();
    if (choice == ImportSourceChoice::generic) {
        // Only the first name is used; further names would be ignored without an error.
        return {std::move(token), Source{Source::GenericPreset{preset, projectName(fileNames.front()), authority}}};
    }
    std::vector<std::string> names;
    names.reserve(fileNames.size());
    for (const auto& file : fileNames) names.push_back(projectName(file));
    if (names.size() == 1) return {std::move(token), Source{Source::Todoist{std::move(names.front()), authority}}};
    return {std::move(token), Source{Source::TodoistBatch{*NonEmptyArray<std::string>::fromList(std::move(names)), authority}}};
}

}  // namespace dovede::ImportSourcePresentation
