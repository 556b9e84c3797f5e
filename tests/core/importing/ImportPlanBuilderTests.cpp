#include <gtest/gtest.h>

#include "core/importing/plan/ImportCommitIntentV1Json.hpp"
#include "core/importing/plan/ImportDigest.hpp"
#include "core/importing/plan/ImportPlanBuilder.hpp"
#include "IntentReadBack.hpp"

namespace dovede {
namespace import_plan_builder_tests {

using Code = ImportProblem::Code;
const auto personal = ImportDestinationAuthority::personal();
// A poll that always answers false, so runs given it go on to their natural end.
const ImportCancelTest never = [] { return false; };

// Three task rows under two sections. The test expects two active tasks and one skipped, which
// fits Shipped sitting under Done.
const std::string todoistFile = "TYPE,CONTENT,DESCRIPTION,PRIORITY,INDENT\n"
                                "section,Doing,,,\n"
                                "task,First,Notes,1,1\n"
                                "task,Child,,4,2\n"
                                "section,Done,,,\n"
                                "task,Shipped,,4,1\n";
// Rows name two projects, Web and Ops, so a valid plan has two intents although there are three
// issues.
const std::string jiraFile = "Summary,Issue key,Status,Status Category,Project name,Labels\n"
                             "One,K-1,Open,To Do,Web,a/b\n"
                             "Two,K-2,Done,Done,Web,\n"
                             "Three,K-3,Review,In Progress,Ops,c\n";
// Uses semicolons as separators, a line break inside a quoted cell and an empty status, so record
// numbers and line numbers differ from B onwards.
const std::string customFile = "Title;Status;Notes\nA;Open;\"multi\nline\"\nB;;x\n";

using testing::expectIntentsReadBack;

TEST(ImportPlanBuilder, EverySourceFromBytesToAValidPlan) {
    auto todoist = ImportPlanBuilder::todoist(todoistFile, "Site", personal, never);
    ASSERT_TRUE(todoist);
    ASSERT_TRUE(todoist->analysis.validation.isValid());
    // The fingerprint is the digest of the file text as passed in, so any change to the bytes
    // gives a different source.
    EXPECT_EQ(todoist->draft.source.sourceFingerprint, ImportDigest::sha256(todoistFile));
    EXPECT_EQ(todoist->analysis.preview.activeTaskCount, 2);
    EXPECT_EQ(todoist->analysis.preview.skippedTaskCount, 1);
    expectIntentsReadBack(todoist->analysis);

    auto jira = ImportPlanBuilder::jira(jiraFile, "Jira", personal, never);
    ASSERT_TRUE(jira);
    ASSERT_TRUE(jira->analysis.validation.isValid());
    EXPECT_EQ(jira->draft.source.adapterVersion, ImportAdapterVersion::jiraV1);
    EXPECT_EQ(jira->analysis.validation.value()->intents().size(), 2u);
    expectIntentsReadBack(jira->analysis);

    auto configured = ImportPlanBuilder::genericConfiguration(customFile, GenericCSVImportPreset::custom, "Custom",
                                                              personal, never);
    ASSERT_TRUE(configured);
    EXPECT_EQ(configured->configuration.preset, GenericCSVImportPreset::custom);
    // The draft must be reproducible from the returned configuration alone; otherwise the draft
    // and the configuration handed back with it would disagree.
    EXPECT_EQ(configured->draft, configured->configuration.makeDraft());
    ASSERT_TRUE(configured->analysis.validation.isValid());
    expectIntentsReadBack(configured->analysis);

    // Takes the title column from the configuration built above, so this mapping refers to the
    // same file's columns. Everything except the title and the fixed project name keeps its
    // default.
    GenericCSVMapping mapping;
    mapping.title = configured->configuration.mapping.title;
    mapping.fixedProjectName = "Mapped";
    auto generic = ImportPlanBuilder::generic(customFile, mapping, personal, never);
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->draft.source.adapterVersion, ImportAdapterVersion::customV1);
    EXPECT_EQ(generic->draft.source.sourceFingerprint, ImportDigest::sha256(customFile));
    expectIntentsReadBack(generic->analysis);

    // Analysing the same draft again must give an equal result. The overload without a cancel test
    // returns the analysis directly, while the other returns an outcome that has to be
    // dereferenced.
    EXPECT_EQ(ImportPlanBuilder::analyse(todoist->draft), todoist->analysis);
    EXPECT_EQ(*ImportPlanBuilder::analyse(todoist->draft, never), todoist->analysis);
}

TEST(ImportPlanBuilder, BadInputFromFileToOutcome) {
    // 2,097,152 characters, far above both the title limit of 1,000 and the summary limit of
    // 65,536. The parser still accepts such a cell, so the excess shows up as a problem and not as
    // a parse failure.
    const std::string hugeCell(2 * 1024 * 1024, 'x');
    std::string manyRows = "TYPE,CONTENT\n";
    // One data row more than the 10,000 allowed. The header is not counted, since the expected
    // failure reports 10,001 and not 10,002.
    for (int i = 0; i < 10'001; ++i) manyRows += "task,T\n";
    struct Case {
        const char* label;
        std::string file;
        std::optional<CSVParseFailure> failure;
        std::vector<ImportProblem> problems;
    };
    const auto blocking = [](Code code, std::optional<std::int64_t> record, std::optional<std::int64_t> limit) {
        return ImportProblem{code, ImportProblemSeverity::blocking, record, std::nullopt, limit};
    };
    // Records are numbered from 1 with the header included, so the huge title in the second task
    // row is record 3. The UTF-16 text needs an explicit length of 4, because a string built from
    // the bare literal would stop at its first NUL. With KIND in place of TYPE no row can be read
    // as a task, so two problems are expected.
    const Case cases[] = {
        {"malformed quoting", "TYPE,CONTENT\ntask,say \"hi\"\n", CSVParseFailure::malformedQuoting(2), {}},
        {"UTF-16", std::string("T\0Y\0", 4), CSVParseFailure::containsNUL(), {}},
        {"Latin-1", "TYPE,CONTENT\ntask,Caf\xE9\n", CSVParseFailure::invalidUTF8(), {}},
        {"10,001 rows", manyRows, CSVParseFailure::tooManyRows(10'001, 10'000), {}},
        {"a too-wide row", "TYPE,CONTENT\ntask,A,extra\n", CSVParseFailure::rowHasTooManyColumns(2, 3, 2), {}},
        {"a 2 MB title", "TYPE,CONTENT\ntask,A\ntask," + hugeCell + "\n", std::nullopt,
         {blocking(Code::titleTooLong, 3, 1000)}},
        {"a 2 MB description", "TYPE,CONTENT,DESCRIPTION\ntask,A," + hugeCell + "\ntask,B,\n", std::nullopt,
         {blocking(Code::summaryTooLarge, 2, 65'536)}},
        {"formula-like cells", "TYPE,CONTENT,DESCRIPTION\ntask,=1+2,@SUM(A1)\ntask,-3,+4\n", std::nullopt, {}},
        {"missing required column", "KIND,CONTENT\ntask,A\n", std::nullopt,
         {blocking(Code::missingRequiredColumn, std::nullopt, std::nullopt),
          blocking(Code::noImportableTasks, std::nullopt, std::nullopt)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto outcome = ImportPlanBuilder::todoist(c.file, "P", personal, never);
        if (c.failure) {
            ASSERT_FALSE(outcome);
            EXPECT_EQ(outcome.error(), *c.failure);
            // The Jira path must report the same failure although these headers are not Jira's:
            // parsing fails before the columns are interpreted.
            EXPECT_EQ(ImportPlanBuilder::jira(c.file, "P", personal, never).error(), *c.failure);
            continue;
        }
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->analysis.problems, c.problems);
        // Holds because every problem listed in this table is blocking; a row with a warning would
        // need a different check.
        EXPECT_EQ(outcome->analysis.validation.isValid(), c.problems.empty());
        expectIntentsReadBack(outcome->analysis);
    }
    auto formulas = ImportPlanBuilder::todoist("TYPE,CONTENT,DESCRIPTION\ntask,=1+2,@SUM(A1)\n", "P", personal, never);
    // Refers into the analysis owned by formulas, which must outlive it. Text that looks like a
    // formula has to arrive unchanged, with no escaping added.
    const auto& kept = formulas->analysis.validation.value()->destinations.first.intent.tasks.front();
    EXPECT_EQ(kept.title, "=1+2");
    EXPECT_EQ(kept.composedSummary, "@SUM(A1)");
}

TEST(ImportPlanBuilder, TodoistBatchesDropRepeatedFilesAndKeepEachFilesSource) {
    const std::string second = "TYPE,CONTENT\ntask,Other\n";
    // The quote opened in record 2 is not closed before the file ends.
    const std::string broken = "TYPE,CONTENT\ntask,\"open\n";
    // fromList gives something that must be dereferenced, which is fine for the non-empty lists
    // used here. The views only point at the file strings, so those strings must live until the
    // builder returns.
    const auto files = [](std::vector<std::string_view> list) { return *NonEmptyArray<std::string_view>::fromList(list); };
    const auto names = [](std::vector<std::string> list) { return *NonEmptyArray<std::string>::fromList(list); };

    // The second file repeats the first byte for byte and is dropped together with its name. Names
    // stay paired by original position, so the remaining file is called Three and not Repeat.
    auto batch = ImportPlanBuilder::todoistBatch(files({todoistFile, todoistFile, second}),
                                                 names({"One", "Repeat", "Three"}), personal, never);
    ASSERT_TRUE(batch);
    const ImportDraft& draft = batch->draft;
    ASSERT_EQ(draft.destinations.size(), 2u);
    EXPECT_EQ(draft.destinations[0].projectName, "One");
    EXPECT_EQ(draft.destinations[1].projectName, "Three");
    // The draft as a whole carries the first file's fingerprint, while its destinations keep the
    // fingerprint of the file they came from.
    EXPECT_EQ(draft.source.sourceFingerprint, ImportDigest::sha256(todoistFile));
    EXPECT_EQ(draft.destinations[0].source->sourceFingerprint, ImportDigest::sha256(todoistFile));
    EXPECT_EQ(draft.destinations[1].source->sourceFingerprint, ImportDigest::sha256(second));
    EXPECT_EQ(draft.problems.back(),
              (ImportProblem{Code::duplicateSourceFile, ImportProblemSeverity::warning, {}, {}, {}}));
    ASSERT_TRUE(batch->analysis.validation.isValid());
    EXPECT_EQ(batch->analysis.preview.warningCount, 1);
    EXPECT_EQ(batch->analysis.validation.value()->intents().rest[0].source.sourceFingerprint, ImportDigest::sha256(second));
    expectIntentsReadBack(batch->analysis);

    // One malformed file fails the whole batch, even though the two before it parse.
    EXPECT_EQ(ImportPlanBuilder::todoistBatch(files({todoistFile, second, broken}), names({"A", "B", "C"}), personal, never)
                  .error(),
              CSVParseFailure::malformedQuoting(2));
    // Two files with three names cannot be paired, and this mismatch is reported as emptyFile.
    EXPECT_EQ(ImportPlanBuilder::todoistBatch(files({todoistFile, second}), names({"A", "B", "C"}), personal, never).error(),
              CSVParseFailure::emptyFile());
}

TEST(ImportPlanBuilder, ACancelledPollEndsEveryOperation) {
    // Cancels at the first poll. The empty mapping and the empty draft below show that the poll
    // happens even when there is little or nothing to work on.
    const ImportCancelTest always = [] { return true; };
    EXPECT_EQ(ImportPlanBuilder::todoist(todoistFile, "P", personal, always).error(), CSVParseFailure::cancelled());
    EXPECT_EQ(ImportPlanBuilder::jira(jiraFile, "P", personal, always).error(), CSVParseFailure::cancelled());
    EXPECT_EQ(ImportPlanBuilder::generic(customFile, {}, personal, always).error(), CSVParseFailure::cancelled());
    EXPECT_EQ(ImportPlanBuilder::analyse(ImportDraft{}, always).error(), CSVParseFailure::cancelled());

    // Cancelling at any poll of a Jira analysis leaves nothing behind.
    int total = 0;
    // The comparison is always false, so this run completes and leaves the number of polls in
    // total.
    ASSERT_TRUE(ImportPlanBuilder::jira(jiraFile, "P", personal, [&] { return ++total < 0; }));
    for (int at = 1; at <= total; ++at) {
        int calls = 0;
        // Answers true at exactly one poll and false at the others, so a single true must be
        // enough to end the run. A stage that dropped the answer would let the outcome succeed.
        auto outcome = ImportPlanBuilder::jira(jiraFile, "P", personal, [&] { return ++calls == at; });
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), CSVParseFailure::cancelled());
    }
}

}  // namespace import_plan_builder_tests
}  // namespace dovede
