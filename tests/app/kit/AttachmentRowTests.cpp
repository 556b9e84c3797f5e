#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <fstream>
#include <memory>

#include "app/platform/AttachmentOpener.hpp"
#include "app/platform/DesktopOpener.hpp"
#include "app/kit/attachments/AttachmentRow.hpp"
#include "app/support/StandInDesktopOpener.hpp"
#include "app/shell/ScreenStores.hpp"
#include "core/stores/WorkspaceServices.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"

using namespace dovede;

namespace attachment_row_tests {

const UUID workspace = *UUID::parse("6a1f4c1e-2b7d-4c55-9a0e-3f1d2c4b5aff");

// The server of a team file: its link answers with the record, and storage with the bytes
// or a failure, once the test lets the transfer end.
class TeamFileServer final : public testing::FakeSharedWorkspaceAPIClient {
public:
    std::string bytes = "%PDF-";
    std::string filename = "plan.pdf";
    std::string contentType = "application/pdf";
    bool storageFails = false;
    int fetches = 0;
    MainQueue* queue = nullptr;
    std::shared_ptr<OneShotValue<bool>> transferEnds = std::make_shared<OneShotValue<bool>>();

    Result<AttachmentDownloadResponse> downloadAttachment(UUID, UUID, AttachmentID, std::string) override {
        co_return AttachmentDownloadResponse{"https://storage.example/get", Instant::fromUnixSeconds(std::int64_t{100}), filename,
                                             contentType, static_cast<std::int64_t>(bytes.size())};
    }
    Result<void> downloadAttachmentDataToFile(std::string, std::filesystem::path destination) override {
        ++fetches;
        co_await awaitValue(transferEnds, *queue);
        if (storageFails) co_return std::unexpected(SharedWorkspaceAPIError::server(403, "Link expired."));
        std::ofstream(destination, std::ios::binary) << bytes;
        co_return std::expected<void, SharedWorkspaceAPIError>{};
    }
};

// The team file's record; the server answers for the same file.
struct TeamFile {
    std::string filename = "plan.pdf";
    std::string contentType = "application/pdf";
    AttachmentPreviewKind previewKind = AttachmentPreviewKind::pdf;
    std::string bytes = "%PDF-";
};

// A shared project "Test" whose task holds a team file not yet on this machine.
struct SharedFiles {
    QTemporaryDir folder;
    ManualMainQueue queue;
    VirtualScheduler scheduler;
    InlineBackgroundExecutor executor;
    std::shared_ptr<LocalAttachmentBlobStore> blobs;
    std::shared_ptr<TeamFileServer> server = std::make_shared<TeamFileServer>();
    std::unique_ptr<WorkspaceStore> store;
    TaskAttachment team;

    explicit SharedFiles(const TeamFile& file = TeamFile()) {
        blobs = std::make_shared<LocalAttachmentBlobStore>(folder.filePath("attachments").toStdString(),
                                                           LocalAttachmentBlobStore::defaultMaximumByteSize);
        WorkspaceStore::Configuration configuration;
        configuration.clock = [this] { return scheduler.now(); };
        const ProjectID project("project.test");
        configuration.projectCatalog = WorkspaceProjectCatalog{
            {WorkspaceProject{project, "Test", scheduler.now(), scheduler.now(), scheduler.now(), std::nullopt,
                              std::nullopt, std::nullopt}},
            project};
        configuration.sharedProjectBindings = {SharedWorkspaceProjectBinding(
            project, workspace, workspace, "Team", "Test", SharedWorkspaceRole::member, 0, ProjectBoardMode::personal)};
        configuration.attachmentBlobStore = blobs;
        store = std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, executor},
                                                 std::move(configuration));
        AuthSession session;
        session.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        session.user.email = "ann@example.com";
        session.tokens.accessToken = "access";
        servicesOf(*store).account.setLoadedSession(session);
        server->queue = &queue;
        server->filename = file.filename;
        server->contentType = file.contentType;
        server->bytes = file.bytes;
        servicesOf(*store).account.setSharedAPIClient(server);

        team.id = AttachmentID("attachment.team");
        team.workItemID = WorkItemID("work.1");
        team.blobID = AttachmentBlobID("blob.team");
        team.filename = file.filename;
        team.contentType = file.contentType;
        team.byteSize = static_cast<std::int64_t>(file.bytes.size());
        team.previewKind = file.previewKind;
        team.storageKind = AttachmentStorageKind::remoteAvailable;
        auto snapshot = store->snapshot();
        snapshot.attachmentsByWorkItem[team.workItemID].push_back(team);
        store->setSnapshot(snapshot);
    }

    app::AttachmentRow* row(QWidget* parent) {
        return new app::AttachmentRow(store->attachments(), app::ScreenStores::lastError(*store), store->tasks(), team,
                                      parent);
    }
};

class AttachmentRowTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A team file not here yet is downloaded when opened, says so meanwhile, and then opens
    // from the blob store's copy; once here it opens without asking the server again.
    void aTeamFileIsDownloadedBeforeItOpens() {
        SharedFiles files;
        QList<QUrl> launched;
        app::AttachmentRow::setOpener([&](const QUrl& url) {
            launched << url;
            return true;
        });
        QWidget holder;
        auto* row = files.row(&holder);
        QCOMPARE(row->detailLabel()->text().endsWith(QString::fromUtf8(" · Remote")), true);
        QCOMPARE(row->openButton()->toolTip(), QString("Download"));
        QVERIFY(row->openButton()->isEnabled());

        row->openButton()->click();
        files.queue.runUntilIdle();
        QCOMPARE(row->detailLabel()->text(), QString("Downloading..."));
        QCOMPARE(row->openButton()->toolTip(), QString("Download"));
        QVERIFY(!row->openButton()->isEnabled());
        QVERIFY(launched.isEmpty());
        files.server->transferEnds->give(true);
        files.queue.runUntilIdle();

        const auto stored = files.blobs->url(files.team.blobID, files.team.filename);
        QVERIFY(stored.has_value());
        QCOMPARE(launched, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(stored->string()))});
        QVERIFY(!row->detailLabel()->text().endsWith(QString::fromUtf8(" · Remote")));
        QCOMPARE(row->openButton()->toolTip(), QString("Open"));
        QVERIFY(row->openButton()->isEnabled());

        // The copy here opens at once.
        row->openButton()->click();
        files.queue.runUntilIdle();
        QCOMPARE(launched.size(), 2);
        QCOMPARE(files.server->fetches, 1);
        app::AttachmentRow::setOpener([](const QUrl&) { return false; });
    }

    // The row may be rebuilt while its file comes (the store's changes rebuild the card):
    // the download is not cut, and the file opens once it is here.
    void aDownloadOutlivesItsRow() {
        SharedFiles files;
        QList<QUrl> launched;
        app::AttachmentRow::setOpener([&](const QUrl& url) {
            launched << url;
            return true;
        });
        QWidget window;
        auto row = std::unique_ptr<app::AttachmentRow>(files.row(&window));
        row->openButton()->click();
        files.queue.runUntilIdle();
        row.reset();
        files.server->transferEnds->give(true);
        files.queue.runUntilIdle();
        app::AttachmentRow::setOpener([](const QUrl&) { return false; });
        QCOMPARE(launched.size(), 1);
        QVERIFY(files.store->attachments().attachmentFileExists(files.team));
    }

    // When no application on the desktop takes the file, the user is told which file, and
    // the attachments log gets a line naming its kind only; a later open clears the sentence.
    void aFileNoApplicationOpensIsNamedInTheErrorLine() {
        SharedFiles files;
        std::vector<LogRecord> logged;
        files.store->attachments().setLogSink([&logged](const LogRecord& record) { logged.push_back(record); });
        bool accepts = false;
        int asked = 0;
        app::AttachmentRow::setOpener([&](const QUrl&) {
            ++asked;
            return accepts;
        });
        QWidget holder;
        auto* row = files.row(&holder);
        files.server->transferEnds->give(true);
        row->openButton()->click();
        files.queue.runUntilIdle();

        QCOMPARE(asked, 1);
        QCOMPARE(files.store->lastError(), std::optional<std::string>("No app could open \u2068plan.pdf\u2069."));
        QCOMPARE(logged.size(), std::size_t(1));
        QCOMPARE(logged.front().message, std::string("attachment_open_failed preview_kind=pdf"));
        QCOMPARE(logged.front().category, std::string("Attachments"));

        accepts = true;
        row->openButton()->click();
        files.queue.runUntilIdle();
        app::AttachmentRow::setOpener([](const QUrl&) { return false; });
        QCOMPARE(asked, 2);
        QVERIFY(!files.store->lastError().has_value());
        QCOMPARE(logged.size(), std::size_t(1));
    }

    // The desktop's own opener, run as a process: a file no application takes (the stand-in
    // xdg-open answers 3, "no method available", or 4, "action failed") is said in the error
    // line by its name, however the opener started; once an application takes it the line
    // clears. The file goes over as the blob store's path. The kind stays the preview
    // kind's, "App" for a type nothing here knows.
    void aFileTheDesktopCannotOpenIsSaidOnceItsOpenerFails() {
        for (const int exitCode : {3, 4}) {
            StandInDesktopOpener standIn(exitCode);
            auto opener = std::make_shared<app::DesktopOpener>();
            app::AttachmentOpener::setOpener(opener);
            SharedFiles files({"stage-layout.dvzq", "application/octet-stream", AttachmentPreviewKind::nativeApp, "layout"});
            QWidget window;
            auto* row = files.row(&window);
            QVERIFY2(row->detailLabel()->text().contains(QStringLiteral(" · App")), qPrintable(row->detailLabel()->text()));
            files.server->transferEnds->give(true);
            row->openButton()->click();
            files.queue.runUntilIdle();
            QTRY_VERIFY(files.store->lastError().has_value());
            QCOMPARE(*files.store->lastError(), std::string("No app could open \u2068stage-layout.dvzq\u2069."));
            QCOMPARE(standIn.arguments().size(), qsizetype(1));
            QVERIFY(standIn.arguments().front().endsWith(QStringLiteral("stage-layout.dvzq")));
            QVERIFY(QFileInfo(standIn.arguments().front()).isAbsolute());

            standIn.setExitCode(0);
            row->openButton()->click();
            files.queue.runUntilIdle();
            QTRY_COMPARE(standIn.arguments().size(), qsizetype(2));
            // The opener's answer is heard once its process has ended.
            QTRY_COMPARE(opener->runningCount(), std::size_t(0));
            QVERIFY(!files.store->lastError().has_value());
            app::AttachmentRow::setOpener([](const QUrl&) { return false; });
        }
    }

    // Outside a full desktop the opener waits for the viewer it started: at the end of the
    // wait no failure is said about a file that is open, and the viewer outlives the opener.
    void aFileWhoseViewerStaysOpenIsNoFailureAndOutlivesTheOpener() {
        StandInDesktopOpener standIn(StandInDesktopOpener::neverExits);
        VirtualScheduler scheduler;
        auto opener = std::make_shared<app::DesktopOpener>(scheduler);
        app::AttachmentOpener::setOpener(opener);
        SharedFiles files({"stage-layout.dvzq", "application/octet-stream", AttachmentPreviewKind::nativeApp, "layout"});
        QWidget window;
        auto* row = files.row(&window);
        files.server->transferEnds->give(true);
        row->openButton()->click();
        files.queue.runUntilIdle();
        QTRY_COMPARE(standIn.processIDs().size(), qsizetype(2));
        scheduler.advance(app::DesktopOpener::answerLimitSeconds);
        files.queue.runUntilIdle();
        QVERIFY(!files.store->lastError().has_value());

        app::AttachmentRow::setOpener([](const QUrl&) { return false; });
        opener.reset();
        QCoreApplication::processEvents();
        for (const qint64 id : standIn.processIDs()) QVERIFY2(!StandInDesktopOpener::isGone(id), qPrintable(QString::number(id)));
    }

    // A failed download opens nothing, marks the row, and pressing again tries again.
    void aFailedDownloadIsMarkedAndOffersARetry() {
        SharedFiles files;
        files.server->storageFails = true;
        QList<QUrl> launched;
        app::AttachmentRow::setOpener([&](const QUrl& url) {
            launched << url;
            return true;
        });
        QWidget holder;
        auto* row = files.row(&holder);
        files.server->transferEnds->give(true);
        row->openButton()->click();
        files.queue.runUntilIdle();
        app::AttachmentRow::setOpener([](const QUrl&) { return false; });

        QVERIFY(launched.isEmpty());
        QCOMPARE(row->detailLabel()->text(), QString("Download failed · Retry"));
        QCOMPARE(row->openButton()->toolTip(), QString("Retry Download"));
        QVERIFY(row->openButton()->isEnabled());
        QCOMPARE(files.store->lastError(), std::optional<std::string>("\u2068Link expired.\u2069"));
        row->openButton()->click();
        files.queue.runUntilIdle();
        QCOMPARE(files.server->fetches, 2);
    }
};

}  // namespace attachment_row_tests

using attachment_row_tests::AttachmentRowTests;

QTEST_MAIN(AttachmentRowTests)
#include "AttachmentRowTests.moc"
