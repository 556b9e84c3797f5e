/*
 * Describes one defect as plain data: a code for what is wrong, a severity for whether the import
 * may go on, and optional details that place it. Details that do not apply stay empty. Validation
 * later splits the collected problems by severity, and the traits at the end give each code a text
 * form.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/importing/csv/CSVColumnID.hpp"
#include "core/importing/plan/ImportProblemSeverity.hpp"
#include "core/support/types/RawValueEnum.hpp"

namespace dovede {

// A defect of the imported data, found by an adapter or by validation. Problems travel in
// drafts and analyses in the order found; they are never failures.
struct ImportProblem {
    // A code does not fix the severity. Whoever raises the problem chooses both, as validation
    // does when it raises duplicateProjectName as a warning.
    enum class Code : std::uint8_t {
        missingRequiredColumn,
        duplicateSemanticColumn,
        rowHasTooManyColumns,
        blankTaskTitle,
        invalidTodoistIndent,
        invalidParentContext,
        orphanNote,
        unknownTodoistRecordType,
        unsupportedTodoistMetadata,
        blankSectionTitle,
        blankProjectName,
        projectNameTooLong,
        noImportableTasks,
        tooManyDestinationProjects,
        tooManyTasks,
        titleTooLong,
        summaryTooLarge,
        invalidDestinationAuthority,
        requestTooLarge,
        unmappedStatus,
        invalidJiraBaseURL,
        duplicateProjectName,
        duplicateSourceFile,
    };

    Code code = Code::missingRequiredColumn;
    // Blocking is the default, so a problem raised without a stated severity stops the import.
    ImportProblemSeverity severity = ImportProblemSeverity::blocking;
    // The source row concerned (the header is record 1).
    std::optional<std::int64_t> logicalRecord;
    // Empty when no single column is concerned; the problems validation raises itself leave it
    // empty.
    std::optional<CSVColumnID> column;
    // The limit exceeded, for the too-many and too-long codes.
    std::optional<std::int64_t> limit;

    // One problem for which this is true is enough to make the outcome of validation invalid.
    bool isBlocking() const { return severity == ImportProblemSeverity::blocking; }

    friend bool operator==(const ImportProblem&, const ImportProblem&) = default;
};

template <>
struct EnumTraits<ImportProblem::Code> {
    using C = ImportProblem::Code;
    static constexpr std::string_view typeName = "ImportProblem.Code";
    // Each row pairs a code with text spelled like its enumerator. The list is written out by
    // hand, so a new code needs a row here as well.
    static constexpr std::array cases{
        EnumCase<C>{C::missingRequiredColumn, "missingRequiredColumn"},
        EnumCase<C>{C::duplicateSemanticColumn, "duplicateSemanticColumn"},
        EnumCase<C>{C::rowHasTooManyColumns, "rowHasTooManyColumns"},
        EnumCase<C>{C::blankTaskTitle, "blankTaskTitle"},
        EnumCase<C>{C::invalidTodoistIndent, "invalidTodoistIndent"},
        EnumCase<C>{C::invalidParentContext, "invalidParentContext"},
        EnumCase<C>{C::orphanNote, "orphanNote"},
        EnumCase<C>{C::unknownTodoistRecordType, "unknownTodoistRecordType"},
        EnumCase<C>{C::unsupportedTodoistMetadata, "unsupportedTodoistMetadata"},
        EnumCase<C>{C::blankSectionTitle, "blankSectionTitle"},
        EnumCase<C>{C::blankProjectName, "blankProjectName"},
        EnumCase<C>{C::projectNameTooLong, "projectNameTooLong"},
        EnumCase<C>{C::noImportableTasks, "noImportableTasks"},
        EnumCase<C>{C::tooManyDestinationProjects, "tooManyDestinationProjects"},
        EnumCase<C>{C::tooManyTasks, "tooManyTasks"},
        EnumCase<C>{C::titleTooLong, "titleTooLong"},
        EnumCase<C>{C::summaryTooLarge, "summaryTooLarge"},
        EnumCase<C>{C::invalidDestinationAuthority, "invalidDestinationAuthority"},
        EnumCase<C>{C::requestTooLarge, "requestTooLarge"},
        EnumCase<C>{C::unmappedStatus, "unmappedStatus"},
        EnumCase<C>{C::invalidJiraBaseURL, "invalidJiraBaseURL"},
        EnumCase<C>{C::duplicateProjectName, "duplicateProjectName"},
        EnumCase<C>{C::duplicateSourceFile, "duplicateSourceFile"},
    };
};

}  // namespace dovede
