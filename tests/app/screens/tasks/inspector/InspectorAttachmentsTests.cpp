/*
 * Checks how InspectorAttachments orders the uploads of several files, by running the same two
 * files through a drop and through a pick. A real WorkspaceStore is set up with a signed-in
 * account, a project bound to a shared workspace and a fake server that holds back one upload. The
 * main queue is run by hand, so the test can look at the server's record while that upload waits
 * and again once it is released. The order of names in that record is what tells the two kinds of
 * import apart.
 */
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/FileChooser.hpp"
#include "app/screens/tasks/inspector/InspectorAttachments.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"

using namespace dovede;

namespace inspector_attachments_tests {

// The parse result is dereferenced unchecked, so the text must stay a valid UUID.
const UUID workspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5aff");

struct NoTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// Never calls back, so no file can come from a dialog; the test hands the paths over itself.
struct NoChooser final : app::FileChooser {
    void choose(QWidget*, bool, const QStringList&, std::function<void(const QStringList&)>) override {}
};

// The server's upload calls, recorded by file name; the upload of "slow.pdf" is created
// only once the test lets it.
class UploadServer final : public testing::FakeSharedWorkspaceAPIClient {
public:
    std::vector<std::string> created;
    // Not owned, and dereferenced when "slow.pdf" arrives, so it must be set before any import and
    // outlive the server's pending calls.
    MainQueue* queue = nullptr;
    std::shared_ptr<OneShotValue<bool>> slowCreated = std::make_shared<OneShotValue<bool>>();

    // A coroutine that takes its request by value, so the request is still there after the wait.
    Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID, UUID, AttachmentUploadCreateRequest request,
                                                                  std::string) override {
        // The name is recorded after this wait, not before it, so the list shows the order in
        // which uploads were created and leaves out one still waiting.
        if (request.filename == "slow.pdf") co_await awaitValue(slowCreated, *queue);
        created.push_back(request.filename);
        AttachmentUploadCreateResponse response;
        response.uploadID = UUID::random();
        // The ids are echoed from the request, which must carry both, as the optionals are
        // dereferenced unchecked.
        response.attachmentID = *request.attachmentID;
        response.blobID = *request.blobID;
        response.uploadURL = "https://storage.example/put";
        co_return response;
    }
    Result<void> uploadAttachmentFile(std::filesystem::path, std::int64_t, AttachmentUploadCreateResponse) override {
        co_return std::expected<void, SharedWorkspaceAPIError>{};
    }
};

class InspectorAttachmentsTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Dropped files are imported each by itself: a file whose upload waits for the server
    // holds back none dropped with it. Picked files still go one after another.
    void aDropsFilesAreImportedIndependently() {
        // Everything is rebuilt for each mode, so the second pass starts with an empty record and
        // an unreleased slow upload.
        for (const bool dropped : {true, false}) {
            QTemporaryDir folder;
            // The queue, scheduler and executor are declared before the store and so are destroyed
            // after it.
            ManualMainQueue queue;
            VirtualScheduler scheduler;
            InlineBackgroundExecutor executor;
            auto server = std::make_shared<UploadServer>();
            server->queue = &queue;
            WorkspaceStore::Configuration configuration;
            configuration.clock = [&scheduler] { return scheduler.now(); };
            const ProjectID project("project.test");
            configuration.projectCatalog = WorkspaceProjectCatalog{
                {WorkspaceProject{project, "Test", scheduler.now(), scheduler.now(), scheduler.now(), std::nullopt,
                                  std::nullopt, std::nullopt}},
                project};
            configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
                project, workspace, workspace, "Team", "Test", SharedWorkspaceRole::member, 0, ProjectBoardMode::personal)};
            // Blobs are kept in the temporary folder, which is deleted at the end of each pass.
            configuration.attachmentBlobStore = std::make_shared<LocalAttachmentBlobStore>(
                folder.filePath("attachments").toStdString(), LocalAttachmentBlobStore::defaultMaximumByteSize);
            configuration.sharedSync = std::make_shared<testing::FakeSharedWorkspaceSync>();
            WorkspaceStore store(WorkspaceStore::Runtime{queue, scheduler, executor}, std::move(configuration));
            AuthSession session;
            session.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
            session.user.email = "ann@example.com";
            session.tokens.accessToken = "access";
            servicesOf(store).account.setLoadedSession(session);
            servicesOf(store).account.setSharedAPIClient(server);
            WorkItem item;
            item.id = WorkItemID("work.1");
            item.title = "Plan";
            // This is a copy, so the added item reaches the store only through setSnapshot below.
            // The imports then name this item by its id.
            auto snapshot = store.snapshot();
            snapshot.workItems.insert_or_assign(item.id, item);
            store.setSnapshot(snapshot);

            std::vector<std::string> paths;
            // The slow file has to come first: with "quick.pdf" ahead of it, a one-by-one import
            // would also create the quick upload before the wait, and the modes would look alike.
            for (const char* name : {"slow.pdf", "quick.pdf"}) {
                paths.push_back(folder.filePath(name).toStdString());
                // The temporary stream closes at the end of the statement, so the bytes are on
                // disk before the import reads them.
                std::ofstream(paths.back()) << "%PDF-";
            }
            NoChooser chooser;
            NoTypes types;
            app::InspectorAttachments attachments(store.attachments(), chooser, types, nullptr);
            if (dropped) {
                attachments.importDroppedFiles(paths, item.id);
            } else {
                attachments.importFiles(paths, item.id);
            }
            // Runs until only the held upload is left. A drop has created "quick.pdf" by now; a
            // pick has created nothing, as its second file waits behind the first.
            queue.runUntilIdle();
            QCOMPARE(server->created, dropped ? std::vector<std::string>{"quick.pdf"} : std::vector<std::string>{});

            // Lets the slow upload go on. After a drop it lands behind the quick one; after a pick
            // it lands first and the quick one follows.
            server->slowCreated->give(true);
            queue.runUntilIdle();
            QCOMPARE(server->created, dropped ? (std::vector<std::string>{"quick.pdf", "slow.pdf"})
                                              : (std::vector<std::string>{"slow.pdf", "quick.pdf"}));
        }
    }
};

}  // namespace inspector_attachments_tests

using inspector_attachments_tests::InspectorAttachmentsTests;

QTEST_MAIN(InspectorAttachmentsTests)
#include "InspectorAttachmentsTests.moc"
