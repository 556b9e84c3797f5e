#include <gtest/gtest.h>

#include "core/importing/csv/CSVParser.hpp"
#include "core/importing/csv/GenericCSVAdapter.hpp"
#include "core/importing/csv/GenericCSVConfigurationBuilder.hpp"
#include "core/importing/csv/JiraCSVPreset.hpp"
#include "core/importing/csv/JiraSourceURL.hpp"

namespace dovede {
namespace generic_csv_tests {

using Code = ImportProblem::Code;
using D = ImportTaskDisposition;
const std::string fingerprint(64, 'c');

CSVTable parsed(const std::string& text) {
    auto table = CSVParser::parse(text);
    EXPECT_TRUE(table);
    return table ? *table : CSVTable{};
}

CSVColumnID column(const CSVTable& table, std::int64_t index) { return table.columns.at(index).id; }

ImportProblem warning(Code code, std::optional<std::int64_t> record = {}, std::optional<CSVColumnID> at = {}) {
    return ImportProblem{code, ImportProblemSeverity::warning, record, at, std::nullopt};
}
ImportProblem blocking(Code code) { return ImportProblem{code, ImportProblemSeverity::blocking, {}, {}, {}}; }

std::vector<std::string> titles(const ImportDestinationDraft& destination) {
    std::vector<std::string> out;
    for (const auto& task : destination.tasks) out.push_back(task.title);
    return out;
}

// A custom CSV with semicolons and quoted fields over several lines.
const char* const customExport =
    "Title;Description;Status;Project;Owner;Notes\n"
    "  Plan launch ;\" Everything \n about the launch \";Done ; Alpha;Ana;\"first\nsecond\"\n"
    "Write copy;;done;Alpha ;Ben;\n"
    "Fix bug;;In review;alpha;;\n"
    ";;;;;\n"
    "Call Cafe\xCC\x81;;;Caf\xC3\xA9;;\n"
    "=cmd|' /C calc'!A0;;Done;;;\n";

GenericCSVMapping customMapping(const CSVTable& table) {
    GenericCSVMapping mapping;
    mapping.title = column(table, 0);
    mapping.description = column(table, 1);
    mapping.status = column(table, 2);
    mapping.project = column(table, 3);
    mapping.retainedColumns = {column(table, 5), column(table, 4)};
    mapping.statuses = {GenericStatusMapping("Done", D::skip()), GenericStatusMapping(" Done", D::inMotion()),
                        GenericStatusMapping("", D::inMotion())};
    mapping.defaultDisposition = D::backlog();
    mapping.fixedProjectName = " Imported ";
    return mapping;
}

TEST(GenericCSVAdapter, GroupsRowsByProjectAndMapsStatuses) {
    const CSVTable table = parsed(customExport);
    ASSERT_EQ(table.delimiter, CSVDelimiter::semicolon);
    const GenericCSVMapping mapping = customMapping(table);
    const std::vector<ImportProblem> initial{warning(Code::duplicateSemanticColumn)};
    const ImportDraft draft = GenericCSVAdapter::adapt(table, fingerprint, mapping, ImportDestinationAuthority::personal(),
                                                       ImportAdapterVersion::customV1, initial);
    EXPECT_EQ(draft.source, (ImportSource{ImportSourceKind::genericCSV, ImportAdapterVersion::customV1, fingerprint}));
    ASSERT_EQ(draft.destinations.size(), 4u);
    EXPECT_EQ(draft.destinations[0].projectName, "Alpha");
    EXPECT_EQ(titles(draft.destinations[0]), (std::vector<std::string>{"Plan launch", "Write copy"}));
    EXPECT_EQ(draft.destinations[1].projectName, "alpha");
    EXPECT_EQ(draft.destinations[2].projectName, "Caf\xC3\xA9");
    EXPECT_EQ(titles(draft.destinations[2]), (std::vector<std::string>{"Call Cafe\xCC\x81"}));
    EXPECT_EQ(draft.destinations[3].projectName, "Ungrouped");
    EXPECT_EQ(titles(draft.destinations[3]), (std::vector<std::string>{"=cmd|' /C calc'!A0"}));

    const auto& plan = draft.destinations[0].tasks[0];
    EXPECT_EQ(plan.nativeSummary, " Everything \n about the launch ");
    EXPECT_EQ(plan.disposition, D::skip());
    EXPECT_EQ(plan.logicalRecord, 2);
    EXPECT_EQ(plan.sourceRowKey, "sha256:" + fingerprint + ":record:2");
    EXPECT_EQ(plan.importedDetails,
              (std::vector<ImportedDetail>{{"Owner", "Ana"}, {"Notes", "first\nsecond"}}));
    EXPECT_EQ(draft.destinations[0].tasks[1].disposition, D::backlog());  // "done" is not "Done"
    EXPECT_EQ(draft.destinations[2].tasks[0].disposition, D::inMotion());  // empty status

    EXPECT_EQ(draft.problems, (std::vector<ImportProblem>{warning(Code::duplicateSemanticColumn),
                                                          warning(Code::unmappedStatus, 3, mapping.status),
                                                          warning(Code::unmappedStatus, 4, mapping.status)}));
}

TEST(GenericCSVAdapter, ColumnChoicesTakeEffectOnlyWhenTheTableHasThem) {
    const CSVTable table = parsed("Title,Status,Fallback,Project,Key,ID,URL,,Extra\n"
                                  " A ,,Open,,P,KEY-1,,x, \n"
                                  "B,,,,,KEY/2,https://jira.example.com/browse/KEY-2,,e\n");
    GenericCSVMapping mapping;
    mapping.title = column(table, 0);
    mapping.fixedProjectName = "  Fixed  ";

    auto unknownTitle = mapping;
    unknownTitle.title = CSVColumnID{"title", 0, 5};
    const std::vector<ImportProblem> initial{warning(Code::duplicateSemanticColumn)};
    const ImportDraft missing = GenericCSVAdapter::adapt(table, fingerprint, unknownTitle, ImportDestinationAuthority::personal(),
                                                         ImportAdapterVersion::customV1, initial);
    EXPECT_EQ(missing.problems, (std::vector<ImportProblem>{blocking(Code::missingRequiredColumn)}));
    ASSERT_EQ(missing.destinations.size(), 1u);
    EXPECT_EQ(missing.destinations[0].projectName, "  Fixed  ");
    EXPECT_TRUE(missing.destinations[0].tasks.empty());

    auto fallbacks = mapping;
    fallbacks.status = column(table, 1);
    fallbacks.statusFallback = column(table, 2);
    fallbacks.projectFallback = column(table, 4);  // ignored without a project column
    fallbacks.sourceID = column(table, 5);
    fallbacks.sourceURL = column(table, 6);
    fallbacks.sourceURLBase = "https://jira.example.com";
    fallbacks.retainedColumns = {column(table, 8), column(table, 7), CSVColumnID{"missing", 0, 9}};
    const ImportDraft draft = GenericCSVAdapter::adapt(table, fingerprint, fallbacks, ImportDestinationAuthority::personal(),
                                                       ImportAdapterVersion::jiraV1, {});
    ASSERT_EQ(draft.destinations.size(), 1u);
    EXPECT_EQ(draft.destinations[0].projectName, "Fixed");
    const auto& tasks = draft.destinations[0].tasks;
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].title, "A");
    EXPECT_EQ(tasks[0].importedDetails, (std::vector<ImportedDetail>{{"Source ID", "KEY-1"},
                                                                     {"Source URL", "https://jira.example.com/browse/KEY-1"},
                                                                     {"Unnamed column", "x"}}));
    EXPECT_EQ(tasks[1].importedDetails,
              (std::vector<ImportedDetail>{{"Source ID", "KEY/2"},
                                           {"Source URL", "https://jira.example.com/browse/KEY-2"},
                                           {"Extra", "e"}}));
    // The fallback's status is reported on the status column.
    EXPECT_EQ(draft.problems, (std::vector<ImportProblem>{warning(Code::unmappedStatus, 2, column(table, 1))}));

    auto fallbackOnly = mapping;
    fallbackOnly.statusFallback = column(table, 2);
    const ImportDraft quiet = GenericCSVAdapter::adapt(table, fingerprint, fallbackOnly,
                                                       ImportDestinationAuthority::personal(), ImportAdapterVersion::customV1, {});
    EXPECT_TRUE(quiet.problems.empty());

    const ImportDraft blank = GenericCSVAdapter::adapt(parsed("Title\n\n \n"), fingerprint, mapping,
                                                       ImportDestinationAuthority::personal(), ImportAdapterVersion::customV1, initial);
    ASSERT_EQ(blank.destinations.size(), 1u);
    EXPECT_EQ(blank.destinations[0].projectName, "Fixed");
    EXPECT_EQ(blank.problems, initial);
}

TEST(GenericCSVAdapter, TenThousandDistinctStatusesKeepTheFirstEqualEntry) {
    std::string text = "Title,Status\n";
    GenericCSVMapping mapping;
    for (int i = 0; i < 10'000; ++i) {
        text += "T,S" + std::to_string(i) + "\n";
        mapping.statuses.emplace_back("S" + std::to_string(i), i % 2 == 0 ? D::inMotion() : D::skip());
    }
    mapping.statuses.emplace_back("S1", D::backlog());
    const CSVTable table = parsed(text);
    mapping.title = column(table, 0);
    mapping.status = column(table, 1);
    const ImportDraft draft = GenericCSVAdapter::adapt(table, fingerprint, mapping, ImportDestinationAuthority::personal(),
                                                       ImportAdapterVersion::customV1, {});
    const auto& tasks = draft.destinations[0].tasks;
    ASSERT_EQ(tasks.size(), 10'000u);
    EXPECT_EQ(tasks[0].disposition, D::inMotion());
    EXPECT_EQ(tasks[1].disposition, D::skip());
    EXPECT_TRUE(draft.problems.empty());
}

TEST(GenericCSVAdapter, CancellingBeforeAnyRowGivesNoDraft) {
    const CSVTable table = parsed(customExport);
    for (std::size_t at = 1; at <= table.rows.size() + 1; ++at) {
        std::size_t calls = 0;
        auto outcome = GenericCSVAdapter::adapt(table, fingerprint, customMapping(table),
                                                ImportDestinationAuthority::personal(), ImportAdapterVersion::customV1,
                                                {}, [&] { return ++calls == at; });
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), CSVParseFailure::cancelled());
    }
}

// A Jira export as the service writes it: repeated "Sprint" and "Labels" columns, a
// status category beside the status, issue-link columns and columns of no interest.
const char* const jiraExport =
    "Summary,Issue key,Issue id,Issue Type,Status,Project key,Project name,Priority,Assignee,Labels,Labels,"
    "Sprint,Sprint,Description,Status Category,Outward issue link (Blocks),Inward issue link (Cloners),"
    "Custom field (Story Points),Custom field (Team)\n"
    "Set up CI,WEB-1,10001,Task,Done,WEB,Website,High,Ana,infra,ci,Sprint 1,Sprint 2,\"Build\nand test\",Done,WEB-2,,3,Blue\n"
    "Write docs,WEB-2,10002,Task,In Review,WEB,Website,Medium,,docs,,Sprint 2,,,In Progress,,WEB-1,,\n"
    "Old ticket,OPS-7,10003,Bug,Closed,OPS,,Low,,,,,,,,,,,\n"
    "Triage,OPS-8,10004,Bug,Closed,OPS,,Low,,,,,,,To Do,,,,\n";

TEST(GenericCSVConfigurationBuilder, SuggestsTheJiraRolesColumnsAndDispositions) {
    const CSVTable table = parsed(jiraExport);
    const auto configuration = GenericCSVConfigurationBuilder::suggested(
        table, fingerprint, GenericCSVImportPreset::jira, " Jira import ", ImportDestinationAuthority::personal());
    const GenericCSVMapping& mapping = configuration.mapping;
    EXPECT_EQ(mapping.title, column(table, 0));
    EXPECT_EQ(mapping.sourceID, column(table, 1));
    EXPECT_EQ(mapping.status, column(table, 14));
    EXPECT_EQ(mapping.statusFallback, column(table, 4));
    EXPECT_EQ(mapping.project, column(table, 6));
    EXPECT_EQ(mapping.projectFallback, column(table, 5));
    EXPECT_EQ(mapping.description, column(table, 13));
    EXPECT_FALSE(mapping.sourceURL);
    EXPECT_EQ(mapping.fixedProjectName, " Jira import ");
    EXPECT_EQ(mapping.retainedColumns,
              (std::vector<CSVColumnID>{column(table, 7), column(table, 8), column(table, 9), column(table, 10),
                                        column(table, 11), column(table, 12), column(table, 15), column(table, 16),
                                        column(table, 17)}));
    // "Closed" first came as a fallback status text: skip. "Done" from the category: skip.
    EXPECT_EQ(mapping.statuses,
              (std::vector<GenericStatusMapping>{{"Closed", D::skip()}, {"Done", D::skip()},
                                                 {"In Progress", D::inMotion()}, {"To Do", D::backlog()}}));
    EXPECT_TRUE(configuration.presetProblems.empty());
    EXPECT_EQ(configuration.adapterVersion(), ImportAdapterVersion::jiraV1);
    EXPECT_EQ(configuration.distinctStatusValues(), (std::vector<std::string>{"Closed", "Done", "In Progress", "To Do"}));

    const ImportDraft draft = configuration.makeDraft();
    ASSERT_EQ(draft.destinations.size(), 2u);
    EXPECT_EQ(draft.destinations[0].projectName, "Website");
    EXPECT_EQ(draft.destinations[1].projectName, "OPS");
    EXPECT_EQ(draft.destinations[0].tasks[0].importedDetails.front(), (ImportedDetail{"Source ID", "WEB-1"}));
    EXPECT_EQ(draft.destinations[0].tasks[0].importedDetails[3], (ImportedDetail{"Labels", "infra"}));
    EXPECT_EQ(draft.destinations[0].tasks[0].importedDetails[4], (ImportedDetail{"Labels", "ci"}));
    EXPECT_TRUE(draft.problems.empty());
    EXPECT_EQ(JiraCSVPreset::adapt(table, fingerprint, " Jira import ", ImportDestinationAuthority::personal()), draft);

    auto linked = configuration;
    linked.jiraBaseURL = " HTTPS://Jira.Example.com:8443/ ";
    const ImportDraft withLinks = linked.makeDraft();
    EXPECT_EQ(withLinks.destinations[0].tasks[0].importedDetails[1],
              (ImportedDetail{"Source URL", "https://Jira.Example.com:8443/browse/WEB-1"}));
}

TEST(GenericCSVConfigurationBuilder, CategoryFlagOfTheFirstRowStays) {
    const CSVTable categoryFirst = parsed("Summary,Status Category,Status\nA,Closed,\nB,,Closed\n");
    EXPECT_EQ(GenericCSVConfigurationBuilder::suggested(categoryFirst, fingerprint, GenericCSVImportPreset::jira, "J",
                                                        ImportDestinationAuthority::personal())
                  .mapping.statuses,
              (std::vector<GenericStatusMapping>{{"Closed", D::backlog()}}));
    const CSVTable textFirst = parsed("Summary,Status Category,Status\nB,,closed \nA,Done,\n,,\n");
    EXPECT_EQ(GenericCSVConfigurationBuilder::suggested(textFirst, fingerprint, GenericCSVImportPreset::jira, "J",
                                                        ImportDestinationAuthority::personal())
                  .mapping.statuses,
              (std::vector<GenericStatusMapping>{{"", D::backlog()}, {"Done", D::skip()}, {"closed", D::skip()}}));
    const CSVTable noStatus = parsed("Summary,Project key\nA,K\n");
    const auto configuration = GenericCSVConfigurationBuilder::suggested(noStatus, fingerprint, GenericCSVImportPreset::jira,
                                                                         "J", ImportDestinationAuthority::personal());
    EXPECT_TRUE(configuration.mapping.statuses.empty());
    EXPECT_EQ(configuration.mapping.project, column(noStatus, 1));
    EXPECT_FALSE(configuration.mapping.projectFallback);
    EXPECT_EQ(configuration.makeDraft().problems, (std::vector<ImportProblem>{blocking(Code::missingRequiredColumn)}));
}

// The first destination each status is given, by preset and by the column it came from:
// a custom file starts every status at Backlog for the user to sort out on the mapping
// screen; a Jira export reads its own words for done and in progress.
TEST(GenericCSVConfigurationBuilder, StatusSuggestionsByPresetAndColumn) {
    struct Case {
        GenericCSVImportPreset preset;
        bool fromCategory;
        std::string status;
        ImportTaskDisposition suggested;
    };
    using P = GenericCSVImportPreset;
    const std::vector<Case> cases{
        {P::custom, false, "Done", D::backlog()},
        {P::custom, false, "In Progress", D::backlog()},
        {P::custom, false, "Closed", D::backlog()},
        {P::custom, false, "Waiting on vendor", D::backlog()},
        {P::jira, false, "Done", D::skip()},
        {P::jira, false, "in progress", D::inMotion()},
        {P::jira, false, "Closed", D::skip()},
        {P::jira, false, "RESOLVED", D::skip()},
        {P::jira, false, "To Do", D::backlog()},
        {P::jira, false, "Waiting on vendor", D::backlog()},
        {P::jira, true, "Done", D::skip()},
        {P::jira, true, "In Progress", D::inMotion()},
        {P::jira, true, "Closed", D::backlog()},
        {P::jira, true, "Resolved", D::backlog()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status + (c.preset == P::jira ? (c.fromCategory ? " (Jira category)" : " (Jira status)") : " (custom)"));
        const std::string header = c.fromCategory ? "Summary,Status Category\n" : "Summary,Status\n";
        const CSVTable table = parsed(header + "A,\"" + c.status + "\"\n");
        const auto configuration = GenericCSVConfigurationBuilder::suggested(table, fingerprint, c.preset, "CSV",
                                                                             ImportDestinationAuthority::personal());
        EXPECT_EQ(configuration.mapping.statuses, (std::vector<GenericStatusMapping>{{c.status, c.suggested}}));
    }
}

TEST(GenericCSVConfigurationBuilder, CustomPresetKeepsEveryOtherColumn) {
    const CSVTable table = parsed("Title,Summary,title ,ID,URL,,Status\nA,B,C,1,u,x,Open\n");
    const auto configuration = GenericCSVConfigurationBuilder::suggested(
        table, fingerprint, GenericCSVImportPreset::custom, "CSV", ImportDestinationAuthority::personal());
    EXPECT_EQ(configuration.mapping.title, column(table, 0));
    EXPECT_EQ(configuration.mapping.sourceID, column(table, 3));
    EXPECT_EQ(configuration.mapping.sourceURL, column(table, 4));
    EXPECT_EQ(configuration.presetProblems,
              (std::vector<ImportProblem>{warning(Code::duplicateSemanticColumn, std::nullopt, column(table, 0))}));
    EXPECT_EQ(configuration.mapping.retainedColumns,
              (std::vector<CSVColumnID>{column(table, 1), column(table, 2), column(table, 5)}));
    EXPECT_EQ(configuration.mapping.statuses, (std::vector<GenericStatusMapping>{{"Open", D::backlog()}}));

    const std::unordered_set<CSVColumnID> priorityIsARole{column(parsed(jiraExport), 7)};
    const auto kept = GenericCSVConfigurationBuilder::suggestedRetainedColumns(parsed(jiraExport),
                                                                               GenericCSVImportPreset::jira, priorityIsARole);
    EXPECT_EQ(kept.front(), column(parsed(jiraExport), 8));
}

TEST(GenericCSVConfiguration, DistinctStatusesAndTheJiraChecks) {
    const CSVTable table = parsed("Summary,Status,Fallback\nA, Open ,\nB,Open\n,\nC,,Later\nD,open,\nE\n");
    GenericCSVConfiguration configuration{table, fingerprint, GenericCSVImportPreset::jira, {},
                                          ImportDestinationAuthority::personal(), "", {}};
    configuration.mapping.title = column(table, 0);
    configuration.mapping.statusFallback = column(table, 2);
    EXPECT_TRUE(configuration.distinctStatusValues().empty());
    configuration.mapping.status = column(table, 1);
    EXPECT_EQ(configuration.distinctStatusValues(), (std::vector<std::string>{"", "Later", "Open", "open"}));

    configuration.presetProblems = {warning(Code::duplicateSemanticColumn)};
    configuration.mapping.status.reset();
    configuration.jiraBaseURL = "http://jira.example.com";
    EXPECT_EQ(configuration.makeDraft().problems,
              (std::vector<ImportProblem>{warning(Code::duplicateSemanticColumn), blocking(Code::missingRequiredColumn),
                                          blocking(Code::invalidJiraBaseURL)}));

    auto custom = configuration;
    custom.preset = GenericCSVImportPreset::custom;
    custom.mapping.sourceID = column(table, 0);
    custom.mapping.sourceURLBase = "https://own.example.com";
    const ImportDraft draft = custom.makeDraft();
    EXPECT_EQ(draft.problems, (std::vector<ImportProblem>{warning(Code::duplicateSemanticColumn)}));
    EXPECT_EQ(draft.destinations[0].tasks[0].importedDetails[1], (ImportedDetail{"Source URL", "https://own.example.com/browse/A"}));

    EXPECT_EQ(configuration.makeDraft([] { return true; }).error(), CSVParseFailure::cancelled());
    EXPECT_EQ(GenericCSVConfigurationBuilder::suggested(table, fingerprint, GenericCSVImportPreset::jira, "J",
                                                        ImportDestinationAuthority::personal(), [] { return true; })
                  .error(),
              CSVParseFailure::cancelled());
    EXPECT_EQ(JiraCSVPreset::adapt(table, fingerprint, "J", ImportDestinationAuthority::personal(), [] { return true; }).error(),
              CSVParseFailure::cancelled());
}

TEST(JiraSourceURL, BaseURLsAreHTTPSOriginsOnly) {
    const std::pair<const char*, JiraBaseURLValidation> cases[] = {
        {"  HTTPS://jira.example.com/ ", JiraBaseURLValidation::valid("https://jira.example.com")},
        {"https://Jira.Example.com:8443", JiraBaseURLValidation::valid("https://Jira.Example.com:8443")},
        {"https://jira.example.com:", JiraBaseURLValidation::valid("https://jira.example.com")},
        {" \t\n", JiraBaseURLValidation::absent()},
        {"https://jira.example.com/jira", JiraBaseURLValidation::invalid()},
        {"https://ana@jira.example.com", JiraBaseURLValidation::invalid()},
        {"https://ana:secret@jira.example.com", JiraBaseURLValidation::invalid()},
        {"https://jira.example.com?", JiraBaseURLValidation::invalid()},
        {"https://jira.example.com/#", JiraBaseURLValidation::invalid()},
        {"https://jira.example.com?a=1", JiraBaseURLValidation::invalid()},
        {"https:///path", JiraBaseURLValidation::invalid()},
        {"https://", JiraBaseURLValidation::invalid()},
        {"http://jira.example.com", JiraBaseURLValidation::invalid()},
        {"jira.example.com", JiraBaseURLValidation::invalid()},
        {"javascript:alert(1)", JiraBaseURLValidation::invalid()},
        {"https://jira example.com", JiraBaseURLValidation::invalid()},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(JiraSourceURL::validateBaseURL(typed), expected) << typed;
}

TEST(JiraSourceURL, IssueLinksEncodeTheKeyAsOnePathSegment) {
    EXPECT_EQ(JiraSourceURL::make("https://j.example.com", "  WEB-1 "), "https://j.example.com/browse/WEB-1");
    EXPECT_EQ(JiraSourceURL::make("https://j.example.com", "a/b c?d#e"), "https://j.example.com/browse/a%2Fb%20c%3Fd%23e");
    EXPECT_EQ(JiraSourceURL::make("https://j.example.com", "!$&'()*+,;=:@~._-"),
              "https://j.example.com/browse/!$&'()*+,;=:@~._-");
    EXPECT_EQ(JiraSourceURL::make("https://j.example.com", "\xC3\xA9"), "https://j.example.com/browse/%C3%A9");
    EXPECT_EQ(JiraSourceURL::make("https://j.example.com", " \t"), "");
    EXPECT_EQ(JiraSourceURL::make("https://j.example.com/", "K-1"), "https://j.example.com//browse/K-1");
}

}  // namespace generic_csv_tests
}  // namespace dovede
