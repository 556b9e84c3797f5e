/*
 * Walks the rows once, in file order, and turns task rows into drafts of a single destination.
 * What a row means depends on the rows before it: the loop carries the current section, the task a
 * note can attach to, and a map from indent level to the latest task there. Rejected tasks enter
 * that map too, so tasks nested under them are rejected instead of landing under a wrong parent.
 * Problems gather in the draft while the walk goes on, and the destination is moved into the draft
 * once the walk ends or a required column is lacking.
 */
#include "core/importing/csv/TodoistCSVAdapter.hpp"

#include <map>
#include <string>
#include <variant>

#include "core/importing/ImportDecimal.hpp"
#include "core/importing/ImportNormalization.hpp"
#include "core/importing/csv/TodoistSectionSemantics.hpp"
#include "core/importing/plan/ImportDigest.hpp"

namespace dovede::TodoistCSVAdapter {
namespace {

using Code = ImportProblem::Code;

// What a nested task finds one level up: the title of the task imported there, or a
// rejected row.
struct ValidParent {
    std::string title;
};
struct InvalidParent {};
using ParentContext = std::variant<ValidParent, InvalidParent>;
using ParentStack = std::map<std::int64_t, ParentContext>;

// The open section, applied to the task rows after it until another section row replaces it. Its
// title is trimmed and never empty, because a blank title clears the section instead.
struct Section {
    std::string title;
    std::string description;
};

// Type and content are set by the time rows are read. The others stay empty when their header is
// absent, and their cells then read as blank.
struct Columns {
    std::optional<CSVColumnID> type, content, description, priority, indent, responsible, date, timezone, duration,
        durationUnit, deadline;
};

ImportProblem rowProblem(Code code, ImportProblemSeverity severity, const CSVRow& row,
                         const std::optional<CSVColumnID>& column) {
    return ImportProblem{code, severity, row.logicalRecord, column, std::nullopt};
}

// A missing header blocks the import; a repeated one only warns, and the first match is used.
std::optional<CSVColumnID> requiredColumn(std::string_view header, const CSVTable& table,
                                          std::vector<ImportProblem>& problems) {
    const auto matches = table.columnsNamed(header);
    if (matches.empty()) {
        problems.push_back(ImportProblem{Code::missingRequiredColumn, ImportProblemSeverity::blocking, {}, {}, {}});
        return std::nullopt;
    }
    if (matches.size() > 1) {
        problems.push_back(ImportProblem{Code::duplicateSemanticColumn, ImportProblemSeverity::warning, {}, matches.front(), {}});
    }
    return matches.front();
}

// Unlike a required column, a repeated header is not reported here; the first match is taken.
std::optional<CSVColumnID> optionalColumn(std::string_view header, const CSVTable& table) {
    auto matches = table.columnsNamed(header);
    if (matches.empty()) return std::nullopt;
    return std::move(matches.front());
}

std::string_view rawCell(const CSVRow& row, const std::optional<CSVColumnID>& column) {
    return column ? row[*column] : std::string_view();
}

std::string_view value(const CSVRow& row, const std::optional<CSVColumnID>& column) {
    return ImportNormalization::trimmedView(rawCell(row, column));
}

// 1 without an INDENT column or with an empty cell; none for a cell that is not a decimal
// integer.
std::optional<std::int64_t> parsedIndent(const CSVRow& row, const std::optional<CSVColumnID>& column) {
    const std::string_view cell = value(row, column);
    if (cell.empty()) return 1;
    return importDecimal(cell);
}

// Blank text adds nothing, so callers can pass cells without testing them first.
void appendDetail(std::string_view label, std::string_view text, std::vector<ImportedDetail>& details) {
    const std::string_view trimmed = ImportNormalization::trimmedView(text);
    if (!trimmed.empty()) details.push_back(ImportedDetail{std::string(label), std::string(trimmed)});
}

// Drops this level and all deeper ones, then marks it as rejected. With levels 1, 2 and 3 present,
// a rejection at 2 keeps 1: a following level 3 row is refused, while a new level 2 row still
// finds its parent.
void markInvalidParent(std::int64_t level, ParentStack& stack) {
    stack.erase(stack.lower_bound(level), stack.end());
    stack[level] = InvalidParent{};
}

}  // namespace

std::expected<ImportDraft, CSVParseFailure> adapt(const CSVTable& table, std::string_view sourceFingerprint,
                                                  std::string_view projectName, const ImportDestinationAuthority& authority,
                                                  const ImportCancelTest& shouldCancel) {
    if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
    ImportDraft draft;
    draft.source = ImportSource{ImportSourceKind::todoistCSV, ImportAdapterVersion::todoistV1, std::string(sourceFingerprint)};
    ImportDestinationDraft destination{std::string(projectName), authority, {}, std::nullopt};

    Columns columns;
    columns.type = requiredColumn("TYPE", table, draft.problems);
    columns.content = requiredColumn("CONTENT", table, draft.problems);
    // Tested after both lookups, so a file lacking both columns reports two problems.
    if (!columns.type || !columns.content) {
        draft.destinations.push_back(std::move(destination));
        return draft;
    }
    columns.description = optionalColumn("DESCRIPTION", table);
    columns.priority = optionalColumn("PRIORITY", table);
    columns.indent = optionalColumn("INDENT", table);
    columns.responsible = optionalColumn("RESPONSIBLE", table);
    columns.date = optionalColumn("DATE", table);
    columns.timezone = optionalColumn("TIMEZONE", table);
    columns.duration = optionalColumn("DURATION", table);
    columns.durationUnit = optionalColumn("DURATION_UNIT", table);
    columns.deadline = optionalColumn("DEADLINE", table);

    auto& problems = draft.problems;
    auto& tasks = destination.tasks;
    ParentStack parents;
    std::optional<Section> section;
    // The task the following note rows attach to.
    constexpr std::size_t noTask = static_cast<std::size_t>(-1);
    // An index and not a pointer, because adding a task may move the vector's elements.
    std::size_t lastTask = noTask;

    for (const auto& row : table.rows) {
        if (shouldCancel()) return std::unexpected(CSVParseFailure::cancelled());
        if (row.isBlank()) continue;
        // Compared as it stands, neither trimmed nor lower-cased: "Task" ends in the unknown-type
        // branch.
        const std::string_view type = rawCell(row, columns.type);
        if (type == "meta") {
            lastTask = noTask;
        } else if (type == "section") {
            // Nesting does not cross a section row, even one with a blank title: a level 2 task
            // directly after it has no parent and is rejected.
            parents.clear();
            const std::string_view title = value(row, columns.content);
            if (title.empty()) {
                // Keeps the following tasks from being filed under the section before.
                section.reset();
                problems.push_back(rowProblem(Code::blankSectionTitle, ImportProblemSeverity::blocking, row, columns.content));
            } else {
                section = Section{std::string(title), std::string(value(row, columns.description))};
            }
            lastTask = noTask;
        } else if (type == "note") {
            if (lastTask == noTask) {
                problems.push_back(rowProblem(Code::orphanNote, ImportProblemSeverity::warning, row, columns.content));
            } else {
                appendDetail("Note", rawCell(row, columns.content), tasks[lastTask].importedDetails);
            }
        } else if (type == "task") {
            const auto level = parsedIndent(row, columns.indent);
            const std::string_view title = value(row, columns.content);
            std::optional<Code> rejection;
            if (!level) {
                // With no readable level, the rejection is placed at 1, which clears the deeper
                // levels; nested rows are then refused until a valid level 1 task comes.
                markInvalidParent(1, parents);
                rejection = Code::invalidTodoistIndent;
            } else if (*level < 1 || *level > 4) {
                // A level of 5 leaves 1 to 4 untouched, while a level of 0 erases them all.
                markInvalidParent(*level, parents);
                rejection = Code::invalidTodoistIndent;
            } else if (title.empty()) {
                markInvalidParent(*level, parents);
                rejection = Code::blankTaskTitle;
            } else if (*level > 1) {
                // Catches a skipped level as well as a rejected parent: level 3 directly after
                // level 1 finds nothing at 2. Marking the row's own level passes the rejection on
                // to its children.
                const auto parent = parents.find(*level - 1);
                if (parent == parents.end() || !std::holds_alternative<ValidParent>(parent->second)) {
                    markInvalidParent(*level, parents);
                    rejection = Code::invalidParentContext;
                }
            }
            if (rejection) {
                // Without an INDENT column the level is 1, so the indent and parent rejections
                // arise only when there is a column to name.
                const auto& column = *rejection == Code::blankTaskTitle ? columns.content : columns.indent;
                problems.push_back(rowProblem(*rejection, ImportProblemSeverity::blocking, row, column));
                lastTask = noTask;
                continue;
            }

            // A view into the section's title, which stays unchanged until the draft below has
            // copied it.
            std::optional<std::string_view> sectionTitle;
            if (section) sectionTitle = section->title;
            std::vector<ImportedDetail> details;
            // A workflow name such as "Doing" already shows in the disposition, so it is not
            // repeated as a detail; the section's description is kept either way.
            if (section && !TodoistSectionSemantics::isWorkflowSection(sectionTitle)) {
                appendDetail("Section", section->title, details);
            }
            if (section) appendDetail("Section description", section->description, details);
            // The parent check above has proved that this entry exists and holds a ValidParent, so
            // the lookup inserts nothing and the get cannot throw.
            if (*level > 1) appendDetail("Parent task", std::get<ValidParent>(parents[*level - 1]).title, details);
            // Only the exact text "4" is left out here; a blank cell is dropped by appendDetail.
            if (value(row, columns.priority) != "4") appendDetail("Priority", value(row, columns.priority), details);
            appendDetail("Responsible", value(row, columns.responsible), details);
            appendDetail("Date", value(row, columns.date), details);
            // A time zone is kept only beside a date or a deadline.
            if (!value(row, columns.date).empty() || !value(row, columns.deadline).empty()) {
                appendDetail("Timezone", value(row, columns.timezone), details);
            }
            std::string duration(value(row, columns.duration));
            const std::string_view unit = value(row, columns.durationUnit);
            // The space goes in only between two present parts: "30" and "minute" give "30
            // minute", and a unit alone stands without a leading space.
            if (!duration.empty() && !unit.empty()) duration += ' ';
            duration += unit;
            appendDetail("Duration", duration, details);
            appendDetail("Deadline", value(row, columns.deadline), details);

            tasks.push_back(ImportTaskDraft{
                ImportDigest::sourceRowKey(sourceFingerprint, row.logicalRecord), row.logicalRecord, std::string(title),
                std::string(value(row, columns.description)), std::move(details),
                sectionTitle ? std::optional<std::string>(std::string(*sectionTitle)) : std::nullopt,
                TodoistSectionSemantics::suggestedDisposition(sectionTitle)});
            // Must come after the parent's title was read. After levels 1, 2 and 3, a new level 2
            // task replaces the old one and drops 3, so a level 4 row next is rejected.
            parents.erase(parents.lower_bound(*level), parents.end());
            parents[*level] = ValidParent{std::string(title)};
            lastTask = tasks.size() - 1;
        } else {
            problems.push_back(rowProblem(Code::unknownTodoistRecordType, ImportProblemSeverity::warning, row, columns.type));
            // Notes after an unknown row count as orphans instead of joining the earlier task;
            // section and nesting stay as they were.
            lastTask = noTask;
        }
    }
    draft.destinations.push_back(std::move(destination));
    return draft;
}

ImportDraft adapt(const CSVTable& table, std::string_view sourceFingerprint, std::string_view projectName,
                  const ImportDestinationAuthority& authority) {
    // The other overload fails only on cancellation, so a test that never cancels leaves a draft
    // to dereference.
    return *adapt(table, sourceFingerprint, projectName, authority, importNeverCancels);
}

}  // namespace dovede::TodoistCSVAdapter
