// The import session driven through the store against the development server in this
// process, over the real client and curl.
#include <gtest/gtest.h>

#include <map>

#include "core/storage/imports/PendingWorkspaceImportStoring.hpp"
#include "core/stores/importing/ImportsStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "support/SharedDeviceHarness.hpp"

namespace dovede {
namespace import_session_end_to_end_tests {

using testing::Device;
using testing::SharedDeviceHarness;
using Json = nlohmann::json;
using State = ImportSessionState;
using Dest = ImportDestinationState;

// The exports of two Todoist projects, each with a section moved to Done.
const std::string launchExport =
    "TYPE,CONTENT,DESCRIPTION\n"
    "task,Pick a name,Short and clear\n"
    "section,Doing\n"
    "task,Write copy,Landing page first\n"
    "section,Done\n"
    "task,Old draft,Not wanted\n";
const std::string hiringExport =
    "TYPE,CONTENT,DESCRIPTION\n"
    "task,Post the role,\n"
    "section,Done\n"
    "task,Archived post,\n"
    "task,Another archived post,\n";

struct FileReader : WorkspaceImportFileReading {
    std::map<std::string, ImportFilePayload> files;
    Task<std::expected<ImportFilePayload, ImportFileReadFailure>> readFile(ImportFileSelection selection) override {
        auto node = files.extract(selection.token);
        if (node.empty()) co_return std::unexpected(ImportFileReadFailure::unavailable());
        co_return std::move(node.mapped());
    }
};

struct ImportServer : SharedDeviceHarness {
    std::shared_ptr<FileReader> reader = std::make_shared<FileReader>();

    ImportServer()
        : SharedDeviceHarness([](devserver::DevServerOptions& options) {
              options.testFaults = true;
              options.sleeper = [](std::chrono::milliseconds) {};
          }) {}

    void fault(Json script) {
        const auto answer = server.caller.call("POST", "/test/faults", std::move(script));
        if (answer.status != 200) throw std::runtime_error("fault refused: " + answer.text);
    }

    // Chooses the exports as one batch and takes the session to its preview.
    void preview(Device& device, std::vector<std::string> exports, std::vector<std::string> names) {
        auto& imports = device->imports();
        imports.configureWorkspaceImportFileReader(reader);
        std::vector<ImportFileBytes> files;
        for (auto& file : exports) files.emplace_back(std::move(file));
        reader->files.insert_or_assign(
            "chosen", files.size() == 1 ? ImportFilePayload::single(files[0])
                                        : ImportFilePayload::batch(*NonEmptyArray<ImportFileBytes>::fromList(files)));
        const auto authority = ImportDestinationAuthority::personal();
        ImportFileSelection selection{"chosen", names.size() == 1
                                                    ? ImportFileSelection::Source{ImportFileSelection::Source::Todoist{
                                                          names[0], authority}}
                                                    : ImportFileSelection::Source{ImportFileSelection::Source::TodoistBatch{
                                                          *NonEmptyArray<std::string>::fromList(names), authority}}};
        imports.selectWorkspaceImportFile(std::move(selection));
        settle();
        ASSERT_TRUE(imports.importSessionState().is<State::Mapping>());
        imports.showWorkspaceImportPreview();
        ASSERT_TRUE(imports.importSessionState().is<State::Preview>());
    }

    std::size_t workspacesOf(const AuthSession& account) {
        return server.caller.call("GET", "/api/v1/workspaces", std::nullopt, account.tokens.accessToken).body.size();
    }
};

TEST(ImportSessionEndToEnd, TwoExportsBecomeTwoProjectsOnTheServer) {
    ImportServer h;
    const AuthSession ann = h.signUp("ann@example.com");
    Device laptop = h.open(ann, h.folder / "laptop");
    h.preview(laptop, {launchExport, hiringExport}, {"Launch", "Hiring"});
    const auto plan = laptop->imports().importSessionState().as<State::Preview>()->plan;
    ASSERT_TRUE(laptop->imports().startWorkspaceImport(plan));
    h.settle();
    const auto* finished = laptop->imports().importSessionState().as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary.importedProjects, 2);
    EXPECT_EQ(finished->summary.importedTasks, 3);
    EXPECT_EQ(h.workspacesOf(ann), 2u);

}

TEST(ImportSessionEndToEnd, ALostAnswerIsReconciledToExactlyOneProject) {
    ImportServer h;
    const AuthSession ann = h.signUp("ann@example.com");
    Device laptop = h.open(ann, h.folder / "laptop");
    h.preview(laptop, {launchExport}, {"Launch"});
    h.fault({{"method", "POST"}, {"path", "/api/v1/workspaces/imports"}, {"drop_after_handling", true}});
    ASSERT_TRUE(laptop->imports().startWorkspaceImport(laptop->imports().importSessionState().as<State::Preview>()->plan));
    h.settle();
    const auto* finished = laptop->imports().importSessionState().as<State::Finished>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->summary.importedProjects, 1);
    EXPECT_EQ(h.workspacesOf(ann), 1u);
    EXPECT_EQ(*laptop->account().pendingWorkspaceImportStore()->load(), std::nullopt);
}

TEST(ImportSessionEndToEnd, ScriptedRefusalsReachTheirDispositions) {
    struct Case {
        const char* name;
        Json fault;
        ImportFailure failure;
    };
    const std::vector<Case> cases = {
        {"rate limited", {{"status", 429}, {"retry_after", "7"}}, ImportFailure::rateLimited(7)},
        {"imports disabled", {{"status", 503}, {"code", "IMPORTS_DISABLED"}},
         ImportFailure::of(ImportFailure::Kind::importsDisabled)},
        {"workspace limit", {{"status", 403}, {"code", "WORKSPACE_LIMIT"}},
         ImportFailure::of(ImportFailure::Kind::quotaExceeded)},
        {"digest mismatch", {{"status", 422}, {"code", "IMPORT_DIGEST_MISMATCH"}},
         ImportFailure::of(ImportFailure::Kind::digestMismatch)},
        {"id reused", {{"status", 409}, {"code", "IMPORT_ID_REUSED"}}, ImportFailure::of(ImportFailure::Kind::digestConflict)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportServer h;
        const AuthSession ann = h.signUp("ann@example.com");
        Device laptop = h.open(ann, h.folder / "laptop");
        h.preview(laptop, {launchExport}, {"Launch"});
        Json fault = c.fault;
        fault["method"] = "POST";
        fault["path"] = "/api/v1/workspaces/imports";
        h.fault(fault);
        ASSERT_TRUE(laptop->imports().startWorkspaceImport(laptop->imports().importSessionState().as<State::Preview>()->plan));
        // Before any wait runs out: the destination stopped on the server's refusal.
        h.queue.runUntilIdle();
        const auto* committing = laptop->imports().importSessionState().as<State::Committing>();
        ASSERT_NE(committing, nullptr);
        const auto* needs = std::get_if<Dest::NeedsUserAction>(&committing->run.destinations.at(0).state.value);
        ASSERT_NE(needs, nullptr);
        EXPECT_EQ(needs->failure, c.failure);
        EXPECT_EQ(h.workspacesOf(ann), 0u);
    }
}

}  // namespace import_session_end_to_end_tests
}  // namespace dovede
