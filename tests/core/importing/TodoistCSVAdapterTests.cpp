#include <gtest/gtest.h>

#include "core/importing/csv/CSVParser.hpp"
#include "core/importing/csv/TodoistCSVAdapter.hpp"
#include "core/importing/csv/TodoistSectionSemantics.hpp"

namespace dovede {
namespace todoist_csv_adapter_tests {

using Code = ImportProblem::Code;
const std::string fingerprint(64, 'f');

// A Todoist project export as the service writes it: its eleven columns plus the extra
// ones real exports carry, a meta row, sections, nested tasks and notes.
const char* const projectExport =
    "TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT,AUTHOR,RESPONSIBLE,DATE,DATE_LANG,TIMEZONE,DURATION,DURATION_UNIT,DEADLINE,"
    "DEADLINE_LANG\n"
    "meta,view_style=board,,,,,,,,,,,,\n"
    "task,Inbox triage,Sort the inbox, 1 ,1,Ana (1),Ben (2),every monday,en,Europe/Oslo,30,minute,,\n"
    "note,  First note  ,,,,Ana (1),,,,,,,,\n"
    ",,,,,,,,,,,,,\n"
    "note,Second note,,,,Ana (1),,,,,,,,\n"
    "section,Launch,Everything for the launch,,,,,,,,,,,\n"
    "task,Write plan,,4,1,Ana (1),,,,Europe/Oslo,,,2026-06-01,en\n"
    "task,Draft outline,,4,2,Ana (1),,,,,45,,,\n"
    "task,Collect quotes,\"Ask\n\"\"everyone\"\"\",4,3,Ana (1),,,,,,,,\n"
    "task,Orphan level three,,4,3,Ana (1),,,,,,,,\n"
    "section,In Progress,,,,,,,,,,,,\n"
    "task,Build site,,2,1,Ana (1),,,,,,hour,,\n"
    "section, DONE ,,,,,,,,,,,,\n"
    "task,Buy domain,,4,1,Ana (1),,,,,,,,\n";

// Without a cancel callback the adapter returns a plain draft, so there is no error to unwrap here
// and callers look at draft.problems.
ImportDraft adapt(const std::string& text) {
    auto table = CSVParser::parse(text);
    EXPECT_TRUE(table);
    return TodoistCSVAdapter::adapt(*table, fingerprint, "Website", ImportDestinationAuthority::personal());
}

// Order and repeats are kept, which matters because whole detail lists are compared: two Note
// entries must both appear, in row order.
std::vector<ImportedDetail> details(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    std::vector<ImportedDetail> out;
    for (auto [label, value] : pairs) out.push_back(ImportedDetail{label, value});
    return out;
}

TEST(TodoistCSVAdapter, AProjectExportBecomesOneDestination) {
    const ImportDraft draft = adapt(projectExport);
    EXPECT_EQ(draft.source, (ImportSource{ImportSourceKind::todoistCSV, ImportAdapterVersion::todoistV1, fingerprint}));
    ASSERT_EQ(draft.destinations.size(), 1u);
    const auto& destination = draft.destinations.front();
    EXPECT_EQ(destination.projectName, "Website");
    EXPECT_FALSE(destination.source);
    ASSERT_EQ(destination.tasks.size(), 7u);

    const auto& inbox = destination.tasks[0];
    // Records are counted from 1 with the header included: header 1, meta row 2, so the first task
    // is record 3. The key joins the file's fingerprint with that number.
    EXPECT_EQ(inbox.sourceRowKey, "sha256:" + fingerprint + ":record:3");
    EXPECT_EQ(inbox.logicalRecord, 3);
    EXPECT_EQ(inbox.nativeSummary, "Sort the inbox");
    EXPECT_FALSE(inbox.sourceSection);
    EXPECT_EQ(inbox.disposition, ImportTaskDisposition::backlog());
    // Values are trimmed (" 1 " gives "1"), and duration and unit are joined with a space. The
    // blank row between the notes does not end the task, so both notes land here. The description
    // is absent because it became the summary; the author and date language are not carried over.
    EXPECT_EQ(inbox.importedDetails, details({{"Priority", "1"},
                                              {"Responsible", "Ben (2)"},
                                              {"Date", "every monday"},
                                              {"Timezone", "Europe/Oslo"},
                                              {"Duration", "30 minute"},
                                              {"Note", "First note"},
                                              {"Note", "Second note"}}));

    const auto& plan = destination.tasks[1];
    EXPECT_EQ(plan.sourceSection, "Launch");
    // Tasks in an ordinary section repeat its name and description. This row's priority of 4 gives
    // no Priority entry, unlike the 1 above and the 2 below.
    EXPECT_EQ(plan.importedDetails, details({{"Section", "Launch"},
                                             {"Section description", "Everything for the launch"},
                                             {"Timezone", "Europe/Oslo"},
                                             {"Deadline", "2026-06-01"}}));
    // A duration without a unit is kept as the bare number; a unit without a number is kept too,
    // as "hour" shows further down.
    EXPECT_EQ(destination.tasks[2].importedDetails, details({{"Section", "Launch"},
                                                              {"Section description", "Everything for the launch"},
                                                              {"Parent task", "Write plan"},
                                                              {"Duration", "45"}}));
    EXPECT_EQ(destination.tasks[3].title, "Collect quotes");
    EXPECT_EQ(destination.tasks[3].nativeSummary, "Ask\n\"everyone\"");
    // The last detail names the task one level up, "Draft outline" at level two, not the level-one
    // "Write plan".
    EXPECT_EQ(destination.tasks[3].importedDetails.back(), (ImportedDetail{"Parent task", "Draft outline"}));
    // A second level-three task still finds level two.
    EXPECT_EQ(destination.tasks[4].title, "Orphan level three");

    const auto& site = destination.tasks[5];
    // "In Progress" is a workflow name: it sets the disposition and leaves no Section entry,
    // whereas "Launch" above is kept as a detail.
    EXPECT_EQ(site.disposition, ImportTaskDisposition::inMotion());
    EXPECT_EQ(site.importedDetails, details({{"Priority", "2"}, {"Duration", "hour"}}));

    EXPECT_TRUE(draft.problems.empty());
    // With two columns nothing else could fill the details, so the empty list shows that a DONE
    // section becomes skip and is not copied. The task itself stays in the draft.
    const auto done = adapt(std::string("TYPE,CONTENT\nsection, DONE \ntask,Buy domain\n"));
    EXPECT_EQ(done.destinations.front().tasks.front().disposition, ImportTaskDisposition::skip());
    EXPECT_TRUE(done.destinations.front().tasks.front().importedDetails.empty());
}

TEST(TodoistCSVAdapter, RowProblemsNameTheRowAndTheColumn) {
    struct Expected {
        Code code;
        ImportProblemSeverity severity;
        std::optional<std::int64_t> record;
        const char* column;
    };
    struct Case {
        const char* label;
        std::string rows;
        std::vector<Expected> problems;
        std::vector<std::string> titles;
    };
    using S = ImportProblemSeverity;
    // Record 2 is the first row under the header. A nested task needs an accepted task one level
    // above it: after A at level 1, a row at level 3 is refused at record 3. A section clears the
    // chain, so a level-two task right after it is refused as well, while meta, note, unknown and
    // blank rows leave it alone. A refused task breaks the chain too: its children are refused
    // until a level-one task is accepted, and its notes become orphans.
    const Case cases[] = {
        {"indent with spaces or a plus", "task,A,1\ntask,B, 2 \ntask,C,+2\n", {}, {"A", "B", "C"}},
        {"empty indent is level one", "task,A,\n", {}, {"A"}},
        {"not an integer, then its child",
         "task,A,1.5\ntask,B,2\n",
         {{Code::invalidTodoistIndent, S::blocking, 2, "indent"}, {Code::invalidParentContext, S::blocking, 3, "indent"}},
         {}},
        {"words, negatives, zero and five",
         "task,A,two\ntask,B,-1\ntask,C,0\ntask,D,5\n",
         {{Code::invalidTodoistIndent, S::blocking, 2, "indent"},
          {Code::invalidTodoistIndent, S::blocking, 3, "indent"},
          {Code::invalidTodoistIndent, S::blocking, 4, "indent"},
          {Code::invalidTodoistIndent, S::blocking, 5, "indent"}},
         {}},
        {"level three right after level one",
         "task,A,1\ntask,C,3\n",
         {{Code::invalidParentContext, S::blocking, 3, "indent"}},
         {"A"}},
        {"level two right after a section", "task,A,1\nsection,S,\ntask,B,2\n",
         {{Code::invalidParentContext, S::blocking, 4, "indent"}}, {"A"}},
        {"level two after meta, note, unknown and blank rows",
         "task,A,1\nnote,n,\nmeta,x,\nbogus,x,\n,,\ntask,B,2\n",
         {{Code::unknownTodoistRecordType, S::warning, 5, "type"}},
         {"A", "B"}},
        {"a blank title rejects the children until a valid task",
         "task, ,1\ntask,B,2\ntask,C,1\ntask,D,2\n",
         {{Code::blankTaskTitle, S::blocking, 2, "content"}, {Code::invalidParentContext, S::blocking, 3, "indent"}},
         {"C", "D"}},
        {"notes without a task",
         "note,n,\nsection,S,\nnote,n,\nmeta,m,\nnote,n,\ntask,A,x\nnote,n,\nnote,   ,\n",
         {{Code::orphanNote, S::warning, 2, "content"},
          {Code::orphanNote, S::warning, 4, "content"},
          {Code::orphanNote, S::warning, 6, "content"},
          {Code::invalidTodoistIndent, S::blocking, 7, "indent"},
          {Code::orphanNote, S::warning, 8, "content"},
          {Code::orphanNote, S::warning, 9, "content"}},
         {}},
        {"type compared exactly", "Task,A,1\n task,B,1\nnote,n,\n",
         {{Code::unknownTodoistRecordType, S::warning, 2, "type"},
          {Code::unknownTodoistRecordType, S::warning, 3, "type"},
          {Code::orphanNote, S::warning, 4, "content"}},
         {}},
        {"blank section title, then tasks without a section",
         "section,  ,\ntask,A,1\n",
         {{Code::blankSectionTitle, S::blocking, 2, "content"}},
         {"A"}},
        {"formula-like content kept verbatim", "task,\"=HYPERLINK(\"\"x\"\")\",1\ntask,@SUM(1),1\n", {},
         {"=HYPERLINK(\"x\")", "@SUM(1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ImportDraft draft = adapt("TYPE,CONTENT,INDENT\n" + c.rows);
        // The last number is the column's zero-based position in the fixed header above, so
        // changing that header means changing these.
        const CSVColumnID type{"type", 0, 0}, content{"content", 0, 1}, indent{"indent", 0, 2};
        std::vector<ImportProblem> expected;
        for (const auto& p : c.problems) {
            const std::string column = p.column;
            expected.push_back(ImportProblem{p.code, p.severity, p.record,
                                             column == "type" ? type : column == "content" ? content : indent,
                                             std::nullopt});
        }
        EXPECT_EQ(draft.problems, expected);
        std::vector<std::string> titles;
        for (const auto& task : draft.destinations.front().tasks) titles.push_back(task.title);
        EXPECT_EQ(titles, c.titles);
    }
}

TEST(TodoistCSVAdapter, MissingAndRepeatedRequiredColumns) {
    const ImportDraft none = adapt("NAME,NOTE\ntask,A\n");
    // TYPE and CONTENT are both missing. Each gives a problem with no record or column to point
    // to, so the two entries are equal. INDENT may be absent without a problem, as the two-column
    // files here show.
    EXPECT_EQ(none.problems,
              (std::vector<ImportProblem>{{Code::missingRequiredColumn, ImportProblemSeverity::blocking, {}, {}, {}},
                                          {Code::missingRequiredColumn, ImportProblemSeverity::blocking, {}, {}, {}}}));
    ASSERT_EQ(none.destinations.size(), 1u);
    EXPECT_TRUE(none.destinations.front().tasks.empty());

    const ImportDraft twice = adapt("TYPE,content,CONTENT,PRIORITY,priority\ntask,Left,Right,1,2\n");
    // Headers match regardless of case and the first match is read: "Left" wins, and the warning
    // points at position 1, the column in use. The repeated PRIORITY also takes its first value
    // but brings no warning.
    EXPECT_EQ(twice.problems, (std::vector<ImportProblem>{{Code::duplicateSemanticColumn, ImportProblemSeverity::warning,
                                                           {}, CSVColumnID{"content", 0, 1}, {}}}));
    EXPECT_EQ(twice.destinations.front().tasks.front().title, "Left");
    EXPECT_EQ(twice.destinations.front().tasks.front().importedDetails.front(), (ImportedDetail{"Priority", "1"}));

    const ImportDraft empty = adapt("TYPE,CONTENT\n");
    EXPECT_TRUE(empty.problems.empty());
    EXPECT_TRUE(empty.destinations.front().tasks.empty());
}

TEST(TodoistCSVAdapter, CancellingAtAnyRowGivesNoDraft) {
    auto table = CSVParser::parse(projectExport);
    ASSERT_TRUE(table);
    // The callback says yes only on ask number `at`, so the loop passes only if the adapter asks
    // at least rows.size() + 1 times and stops at whichever ask is answered yes.
    for (std::size_t at = 1; at <= table->rows.size() + 1; ++at) {
        std::size_t calls = 0;
        auto outcome = TodoistCSVAdapter::adapt(*table, fingerprint, "Website", ImportDestinationAuthority::personal(),
                                                [&] { return ++calls == at; });
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), CSVParseFailure::cancelled());
    }
}

TEST(TodoistSectionSemantics, SectionNamesSuggestDispositions) {
    using D = ImportTaskDisposition;
    // Names are trimmed at the ends and compared without case, but inner spaces and punctuation
    // count: "in  progress" and "Done!" fall back to backlog.
    const std::pair<std::optional<std::string_view>, D> cases[] = {
        {std::nullopt, D::backlog()},       {" To Do ", D::backlog()},     {"in PROGRESS", D::inMotion()},
        {"in  progress", D::backlog()},     {"Started", D::inMotion()},    {"done", D::skip()},
        {"\tCompleted\n", D::skip()},       {"Done!", D::backlog()},       {"Ideas", D::backlog()},
    };
    for (const auto& [title, expected] : cases) {
        EXPECT_EQ(TodoistSectionSemantics::suggestedDisposition(title), expected) << title.value_or("(none)");
    }
    // Backlog is also the fallback, so the disposition alone cannot tell a workflow name from an
    // ordinary one such as "Ideas"; this function does.
    EXPECT_TRUE(TodoistSectionSemantics::isWorkflowSection(" BACKLOG "));
    EXPECT_FALSE(TodoistSectionSemantics::isWorkflowSection("Ideas"));
    EXPECT_FALSE(TodoistSectionSemantics::isWorkflowSection(std::nullopt));
}

}  // namespace todoist_csv_adapter_tests
}  // namespace dovede
