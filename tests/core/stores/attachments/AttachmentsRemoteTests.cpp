/*
 * Tests the life of attachments in a shared project: upload, download, removal, and the promotion
 * of local files to team files. A fake server answers from scripted queues, records each call, and
 * can change the store while a call is out. Harnesses build on one another: the first opens a
 * project with one task and can share it, the second also shares it and adds a team file. Board
 * writes go through a scripted sync object, while promotion appends go straight to the fake
 * server. Tests script the answers first, run the operation to its end, then compare calls,
 * progress and store state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/attachments/AttachmentBlobStoring.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "support/SharingStoreHarness.hpp"

namespace dovede {
namespace attachments_remote_tests {

using Error = SharedWorkspaceAPIError;
using testing::SharingStoreHarness;

// Both must parse as UUIDs, since the tests dereference the result of UUID::parse without checking
// it.
const std::string workspaceUUID = "11111111-0000-0000-0000-0000000000ab";
const std::string projectUUID = "22222222-0000-0000-0000-0000000000cd";

// Knows PDF files by name; everything else has no type.
struct PdfOnlyTypes final : AttachmentContentTypeResolving {
    // Goes by the name alone, so a file filled with the letter x still counts as a PDF when its
    // name ends in .pdf.
    std::optional<UniformType> contentTypeOfFile(const std::string& path) const override {
        if (!path.ends_with(".pdf")) return std::nullopt;
        UniformType pdf;
        pdf.identifier = "com.adobe.pdf";
        pdf.preferredMIMEType = "application/pdf";
        pdf.conformsToPDF = true;
        return pdf;
    }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// The server's attachment operations, scripted per operation and recorded in call order;
// `during` runs while a call is out (to change the store under it).
class AttachmentServer final : public testing::FakeSharedWorkspaceAPIClient {
public:
    std::vector<std::string> calls;
    // A request is recorded before the create is answered, so a refused create appears here too.
    std::vector<AttachmentUploadCreateRequest> creates;
    std::vector<std::string> putBodies;
    std::vector<AttachmentID> deletes;
    std::vector<std::int64_t> appendBases;
    std::vector<ProjectBoardMode> appendModes;
    std::vector<WorkspaceCommand> appended;
    // Taken from the front, one per transfer; once the queue is empty, transfers succeed.
    std::deque<std::expected<void, Error>> putResults;
    // An entry without a value lets that create through, so a queue of nullopt and then 403
    // refuses only the second create.
    std::deque<std::optional<Error>> createFailures;
    // Once this queue is empty, an append answers with its base plus one.
    std::deque<std::expected<SharedCommandAppendResponse, Error>> appendResults;
    // While unset, a download request is answered with a 404.
    std::optional<AttachmentDownloadResponse> downloadAnswer;
    std::expected<std::string, Error> downloadBytes = std::string("%PDF-");
    std::function<void(const std::string&)> during;
    // Lets a test look for leftovers at the very paths the store chose for incoming bytes.
    std::vector<std::filesystem::path> fetchedInto;
    // The server's own name for the next completed file, when it differs.
    std::optional<std::string> serverFilename;
    int uploads = 0;

    Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID, UUID, AttachmentUploadCreateRequest request,
                                                                  std::string) override {
        note("create");
        creates.push_back(request);
        if (!createFailures.empty()) {
            auto failure = createFailures.front();
            createFailures.pop_front();
            if (failure) return reply<AttachmentUploadCreateResponse>(std::unexpected(*failure));
        }
        AttachmentUploadCreateResponse created;
        created.uploadID = UUID::random();
        // The ids the client proposes are echoed back; the fixed server ids are used only when the
        // request brings none.
        created.attachmentID = request.attachmentID ? *request.attachmentID : AttachmentID("attachment.server");
        created.blobID = request.blobID ? *request.blobID : AttachmentBlobID("blob.server");
        created.uploadURL = "https://storage.example/put";
        return reply<AttachmentUploadCreateResponse>(created);
    }
    // The streamed PUT sends what the file holds as it is sent.
    Result<void> uploadAttachmentFile(std::filesystem::path file, std::int64_t byteCount,
                                      AttachmentUploadCreateResponse) override {
        note("put");
        std::ifstream in(file, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The byte count announced by the store has to match what the file holds at the moment of
        // sending.
        EXPECT_EQ(static_cast<std::int64_t>(data.size()), byteCount);
        putBodies.push_back(std::move(data));
        auto result = std::expected<void, Error>{};
        if (!putResults.empty()) {
            result = putResults.front();
            putResults.pop_front();
        }
        return reply<void>(result);
    }
    Result<AttachmentMetadataResponse> completeAttachmentUpload(UUID, UUID, UUID, std::string) override {
        note("complete");
        // Completion describes the most recent create, so the fake needs a create first and
        // uploads that do not overlap.
        const auto& request = creates.back();
        AttachmentMetadataResponse record;
        record.workItemID = request.workItemID;
        record.attachmentID = request.attachmentID.value_or(AttachmentID("attachment.server"));
        record.blobID = request.blobID.value_or(AttachmentBlobID("blob.server"));
        record.filename = serverFilename.value_or(request.filename);
        record.contentType = request.contentType;
        record.byteSize = request.byteSize;
        // A time of the server's own. The promotion test expects attachments to keep their local
        // creation time instead.
        record.createdAt = testing::at(90);
        return reply<AttachmentMetadataResponse>(record);
    }
    Result<AttachmentDownloadResponse> downloadAttachment(UUID, UUID, AttachmentID, std::string) override {
        note("download");
        if (!downloadAnswer) return reply<AttachmentDownloadResponse>(std::unexpected(Error::server(404, "Gone.")));
        return reply<AttachmentDownloadResponse>(*downloadAnswer);
    }
    // The streamed GET writes what storage answers into the file it is given.
    Result<void> downloadAttachmentDataToFile(std::string, std::filesystem::path destination) override {
        note("fetch");
        // Noted before the outcome is decided, so a failed fetch has its destination checked for
        // leftovers as well.
        fetchedInto.push_back(destination);
        if (!downloadBytes) return reply<void>(std::unexpected(downloadBytes.error()));
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on disk before the reply is made.
        std::ofstream(destination, std::ios::binary) << *downloadBytes;
        return reply<void>(std::expected<void, Error>{});
    }
    Result<AttachmentDeleteResponse> deleteAttachment(UUID, UUID, AttachmentID attachmentID, std::string) override {
        note("delete");
        deletes.push_back(attachmentID);
        return reply<AttachmentDeleteResponse>(AttachmentDeleteResponse{attachmentID, testing::at(1)});
    }
    Result<SharedCommandAppendResponse> appendCommand(UUID, UUID, std::int64_t base, WorkspaceCommand command,
                                                      std::optional<DecisionBasis>, ProjectBoardMode mode,
                                                      std::string) override {
        // An append is recorded with its base, mode and command before the scripted answer is
        // taken, so refused appends are counted too.
        note("append");
        appendBases.push_back(base);
        appendModes.push_back(mode);
        appended.push_back(command);
        if (!appendResults.empty()) {
            auto result = appendResults.front();
            appendResults.pop_front();
            return reply<SharedCommandAppendResponse>(result);
        }
        SharedCommandAppendResponse response;
        response.latestSequence = base + 1;
        return reply<SharedCommandAppendResponse>(response);
    }

private:
    void note(const std::string& operation) {
        // Recorded first, then the hook runs, and only then does the caller build its answer. A
        // change made by the hook is therefore in place when the store resumes, and the
        // interrupted call still appears in the list.
        calls.push_back(operation);
        if (during) during(operation);
    }
    // The result is taken by value so that the coroutine owns it; the callers pass locals and
    // temporaries that are gone once they return.
    template <typename T>
    static Task<std::expected<T, Error>> reply(std::expected<T, Error> result) {
        co_return result;
    }
};

// A signed-in account whose open project "Files" holds the task "Plan", with the server above.
struct RemoteHarness : SharingStoreHarness {
    std::shared_ptr<AttachmentServer> server = std::make_shared<AttachmentServer>();
    PdfOnlyTypes types;
    // Both ids are placeholders until the constructor has created the project and the task.
    ProjectID local{"project.none"};
    WorkItemID task{"work.none"};

    RemoteHarness() {
        servicesOf(*store).account.setSharedAPIClient(server);
        // The project comes first because the task is created in whichever project is open.
        local = *store->projects().createProject("Files", false);
        task = *store->editing().createWorkItem("Plan", "", WorkStatus::backlog, "");
    }

    // Shares the open project; `server` answers the share.
    void share() {
        // The reply has to name the local project as its client project, and its latest sequence
        // of 2 is the base from which promotion during a share goes on.
        auto reply = workspace(workspaceUUID, projectUUID);
        reply.projects.front().clientProjectID = local;
        reply.projects.front().latestSequence = 2;
        server->shareResults.push_back(reply);
        run(store->sharing().shareActiveProject());
        // A fatal assertion in a helper leaves only the helper, so after a failed share the
        // calling test still runs on.
        ASSERT_TRUE(store->activeSharedProjectBinding());
    }

    // The content is only filler; the tests depend on the size and on the ending of the name.
    std::filesystem::path file(const std::string& name, std::size_t bytes) {
        const auto path = folder / "picked" / name;
        std::filesystem::create_directories(path.parent_path());
        testing::writeFile(path, std::string(bytes, 'x'));
        return path;
    }

    std::optional<TaskAttachment> upload(const std::filesystem::path& path) {
        return run(store->attachments().importRemoteAttachment(path, task, types));
    }

    // Every progress entry the task showed, in order.
    std::vector<AttachmentUploadProgress> seen;
    // Declared after the list it fills, so it is destroyed first and cannot write into a dead
    // list. Notifications that leave the progress unchanged are dropped, and so are those that
    // come after it is cleared, which is why the last entry stays readable once the store no
    // longer shows progress.
    WorkspaceStoreSubscription watching = store->attachments().subscribe([this](const WorkspaceStoreFieldSet&) {
        if (auto progress = store->attachments().attachmentUploadProgress(task)) {
            if (seen.empty() || !(seen.back() == *progress)) seen.push_back(*progress);
        }
    });
    std::vector<std::string> statuses() const {
        std::vector<std::string> made;
        for (const auto& progress : seen) made.push_back(progress.status);
        return made;
    }

    // Replaces the whole snapshot instead of sending a command, so the attachment appears as if it
    // had come from the server and no write is queued.
    void addToSnapshot(const TaskAttachment& attachment) {
        auto snapshot = store->snapshot();
        snapshot.attachmentsByWorkItem[attachment.workItemID].push_back(attachment);
        store->setSnapshot(snapshot);
    }

    // Loads a session with another user id while the operation under test is still waiting for the
    // server.
    void otherAccountSignsIn() {
        auto other = session("cy@example.com");
        other.user.id = *UUID::parse("99999999-0000-0000-0000-000000000009");
        servicesOf(*store).account.setLoadedSession(other);
    }
};

// --- Uploading

TEST(AttachmentsRemote, AnUploadShowsEachStepAndAttachesTheServersRecordAsAFollowUp) {
    RemoteHarness harness;
    harness.share();
    // The request carries the picked name, plan.pdf, while the attachment and the last progress
    // entry must take the name the server settled on.
    harness.server->serverFilename = "plan (1).pdf";
    const auto picked = harness.file("plan.pdf", 12);

    const auto attached = harness.upload(picked);

    ASSERT_TRUE(attached);
    // The comparison is exact, so an extra request, such as a delete after success, would fail
    // here.
    EXPECT_EQ(harness.server->calls, (std::vector<std::string>{"create", "put", "complete"}));
    EXPECT_EQ(harness.server->putBodies, (std::vector<std::string>{std::string(12, 'x')}));
    const auto& request = harness.server->creates.front();
    EXPECT_EQ(request.workItemID, harness.task);
    EXPECT_EQ(request.filename, "plan.pdf");
    EXPECT_EQ(request.contentType, "application/pdf");
    EXPECT_EQ(request.byteSize, 12);
    EXPECT_EQ(harness.statuses(), (std::vector<std::string>{"Preparing upload", "Creating upload", "Uploading file",
                                                            "Verifying upload", "Syncing task", "Attached"}));
    EXPECT_EQ(harness.seen.back().filename, "plan (1).pdf");
    // Attached was the last status shown, but the entry itself must be gone when the upload
    // returns, or the task would go on showing a finished upload.
    EXPECT_FALSE(harness.store->attachments().attachmentUploadProgress(harness.task));

    ASSERT_EQ(harness.sync->writes.size(), 1u);
    // The write follows from a finished transfer, so it is queued as a follow-up; removing a team
    // file further down is queued as a gesture.
    EXPECT_EQ(harness.sync->writes[0].kind, SharedWriteKind::followUp);
    const auto* add = harness.sync->writes[0].command.getIf<WorkspaceCommand::AddAttachment>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->attachment, *attached);
    EXPECT_EQ(attached->storageKind, AttachmentStorageKind::remoteAvailable);
    EXPECT_EQ(attached->filename, "plan (1).pdf");
    EXPECT_EQ(attached->previewKind, AttachmentPreviewKind::pdf);
    // The bytes stay on the server until the file is first opened here.
    EXPECT_FALSE(harness.store->attachments().attachmentBlobStore()->fileExists(attached->blobID, attached->filename));
    EXPECT_FALSE(harness.store->isSharedWorkspaceWorking());
}

// A 503 is worth one more try and a 403 is not. After two failures the upload gives up and reports
// the second message, so the third case ends with the text of the 502.
TEST(AttachmentsRemote, TheByteTransferIsTriedOnceMoreOnlyAfterAFailureThatMayPass) {
    struct Case {
        const char* name;
        std::vector<std::expected<void, Error>> puts;
        std::size_t putCount;
        bool attached;
        // Server wording is shown between U+2068 and U+2069, the Unicode marks that isolate text
        // direction, so the expected strings contain them.
        std::optional<std::string> lastError;
    };
    const std::vector<Case> cases{
        {"503 then 200", {std::unexpected(Error::server(503, "Busy.")), {}}, 2, true, std::nullopt},
        {"403", {std::unexpected(Error::server(403, "Link expired."))}, 1, false, "\u2068Link expired.\u2069"},
        {"two 503s",
         {std::unexpected(Error::server(503, "Busy.")), std::unexpected(Error::server(502, "Still busy."))},
         2,
         false,
         "\u2068Still busy.\u2069"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RemoteHarness harness;
        harness.share();
        // In the first case the queue holds the failure and then a success; the number of recorded
        // bodies shows how many transfers were made.
        harness.server->putResults.assign(test.puts.begin(), test.puts.end());

        const auto attached = harness.upload(harness.file("plan.pdf", 5));

        EXPECT_EQ(attached.has_value(), test.attached);
        EXPECT_EQ(harness.server->putBodies.size(), test.putCount);
        if (test.putCount == 2) {
            // The second try has to send the file from its beginning, not the remainder of the
            // first try.
            EXPECT_EQ(harness.server->putBodies[0], harness.server->putBodies[1]);
            // Index 3 because preparing, creating and uploading come before it; the retry reuses
            // the upload already created and adds no second create.
            EXPECT_EQ(harness.statuses()[3], "Retrying upload");
        }
        EXPECT_EQ(harness.store->lastError(), test.lastError);
        EXPECT_FALSE(harness.store->attachments().attachmentUploadProgress(harness.task));
        // A failure before completion leaves the unfinished upload to the server.
        EXPECT_TRUE(harness.server->deletes.empty());
    }
}

// Each pick builds its file inside the harness folder and returns the path. The refusal must come
// from looking at the file alone: no server call, no progress entry and no queued write, only the
// error and one log record.
TEST(AttachmentsRemote, FilesThatCannotBeAttachedAreRefusedBeforeAnyRequest) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(RemoteHarness&)> pick;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {"empty file", [](RemoteHarness& h) { return h.file("empty.pdf", 0); }, "Attachment file is empty."},
        {"folder",
         [](RemoteHarness& h) {
             const auto folder = h.folder / "a folder";
             std::filesystem::create_directories(folder);
             return folder;
         },
         "Folders cannot be attached yet."},
        {"pipe",
         [](RemoteHarness& h) {
             const auto pipe = h.folder / "pipe";
             // Opening a pipe for reading blocks until something opens it for writing, so the kind
             // of file has to be checked before it is opened, or the test would hang.
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             return pipe;
         },
         "Only regular files can be attached."},
        {"one byte over the limit",
         [](RemoteHarness& h) {
             const auto big = h.file("big.bin", 1);
             // Growing a one-byte file gives the needed size without building a 50 MB string. The
             // limit is 50 * 1024 * 1024 = 52,428,800 bytes, and this is one more.
             std::filesystem::resize_file(big, 52'428'801);
             return big;
         },
         "Attachment is 52.4 MB, which is larger than the 52.4 MB limit."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RemoteHarness harness;
        std::vector<LogRecord> logged;
        // Set before sharing, so the single record expected below also shows that the share logged
        // nothing here.
        harness.store->attachments().setLogSink([&logged](const LogRecord& record) { logged.push_back(record); });
        harness.share();
        const auto picked = test.pick(harness);

        EXPECT_FALSE(harness.upload(picked));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged.front().category, "Attachments");
        EXPECT_EQ(logged.front().level, LogLevel::error);
        EXPECT_EQ(logged.front().message, "remote_upload_failed: " + *harness.store->lastError());

        EXPECT_TRUE(harness.server->calls.empty());
        EXPECT_TRUE(harness.seen.empty());
        EXPECT_TRUE(harness.sync->writes.empty());
        ASSERT_TRUE(harness.store->lastError());
        // The size and the limit both round to 52.4 MB, so the numbers in the sentence cannot tell
        // them apart and only the comparison is looked for.
        if (std::string(test.name) == "one byte over the limit") {
            EXPECT_NE(harness.store->lastError()->find("larger than"), std::string::npos) << *harness.store->lastError();
        } else {
            EXPECT_EQ(harness.store->lastError(), test.sentence);
        }
    }
}

// Once the bytes are uploaded, the outcome of the board write decides what happens to them. Landed
// keeps them; refused and unreached delete them at once, as the write is known to be absent. An
// unclear result costs one reload, and the upload is deleted only if the task does not hold the
// attachment afterwards, since deleting a file the board refers to would break it for the team.
TEST(AttachmentsRemote, AServerUploadIsDeletedOnlyWhenItsWriteIsKnownNotToBeThere) {
    struct Case {
        const char* name;
        SharedWriteResult result;
        // After a catch-up, whether the task then holds the attachment.
        bool heldAfterReload;
        bool deleted;
        int reloads;
    };
    const std::vector<Case> cases{
        {"landed", SharedWriteResult::landed(), false, false, 0},
        {"refused", SharedWriteResult::refused("The task is closed."), false, true, 0},
        {"never reached the server", SharedWriteResult::unreached("Offline."), false, true, 0},
        {"maybe there, and it is", SharedWriteResult::notLanded("Timed out."), true, false, 1},
        {"maybe there, and it is not", SharedWriteResult::notLanded("Timed out."), false, true, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RemoteHarness harness;
        harness.share();
        harness.sync->results = {test.result};
        harness.sync->lands = test.result.didLand();
        std::optional<TaskAttachment> written;
        harness.sync->onLanded = [&](const WorkspaceCommand&) {};
        // Only the difference is compared, so reloads made while sharing do not count.
        const int reloadsBefore = harness.sync->reloadCount;
        // Plays the catch-up in which the server turns out to have the write: the attachment is
        // taken from the queued command, so its id is the one the store looks for.
        harness.sync->onReload = [&] {
            if (!test.heldAfterReload) return;
            const auto* add = harness.sync->writes.back().command.getIf<WorkspaceCommand::AddAttachment>();
            harness.addToSnapshot(add->attachment);
        };

        const auto attached = harness.upload(harness.file("plan.pdf", 5));

        // The answer follows the write result alone; finding the attachment after a reload spares
        // the upload but does not turn the call into a success.
        EXPECT_EQ(attached.has_value(), test.result.didLand());
        EXPECT_EQ(!harness.server->deletes.empty(), test.deleted);
        EXPECT_EQ(harness.sync->reloadCount - reloadsBefore, test.reloads);
        EXPECT_FALSE(harness.store->attachments().attachmentUploadProgress(harness.task));
        EXPECT_FALSE(harness.store->isSharedWorkspaceWorking());
    }
}

// The store changes while one of the three upload calls is out. With another project open, the
// upload stops and its next call is the delete. With another account signed in, it stops without
// any further call, so even the delete is left out. In both cases nothing is written to the board.
TEST(AttachmentsRemote, AnUploadOvertakenByAnotherProjectOrAccountLeavesOnlyItsProgressGone) {
    struct Case {
        const char* name;
        const char* during;
        bool otherAccount;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"project while creating", "create", false, {"create", "delete"}},
        {"project while sending", "put", false, {"create", "put", "delete"}},
        {"project while completing", "complete", false, {"create", "put", "complete", "delete"}},
        {"account while creating", "create", true, {"create"}},
        {"account while sending", "put", true, {"create", "put"}},
        {"account while completing", "complete", true, {"create", "put", "complete"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RemoteHarness harness;
        harness.share();
        // A marker text: in the account cases it must survive, because the new account should not
        // see an error from the previous one's upload.
        harness.store->setLastError("kept");
        harness.server->during = [&](const std::string& operation) {
            // The delete call passes through this hook too; matching the name keeps the switch to
            // a single time.
            if (operation != test.during) return;
            if (test.otherAccount) {
                harness.otherAccountSignsIn();
            } else {
                (void)harness.store->projects().createProject("Elsewhere", false);
            }
        };

        EXPECT_FALSE(harness.upload(harness.file("plan.pdf", 5)));

        EXPECT_EQ(harness.server->calls, test.calls);
        EXPECT_TRUE(harness.sync->writes.empty());
        EXPECT_FALSE(harness.store->attachments().attachmentUploadProgress(harness.task));
        if (test.otherAccount) { EXPECT_EQ(harness.store->lastError(), "kept"); }
    }
}

// --- Fetching

struct DownloadHarness : RemoteHarness {
    // The recorded team file. Its size of 5 equals the length of the fake's default bytes, %PDF-,
    // and the answer below repeats its type and size, so an unchanged harness downloads
    // successfully.
    TaskAttachment team;
    DownloadHarness() {
        share();
        team.id = AttachmentID("attachment.team");
        team.workItemID = task;
        team.blobID = AttachmentBlobID("blob.team");
        team.filename = "plan.pdf";
        team.contentType = "application/pdf";
        team.byteSize = 5;
        team.previewKind = AttachmentPreviewKind::pdf;
        team.storageKind = AttachmentStorageKind::remoteAvailable;
        addToSnapshot(team);
        // Tests change one part of this answer at a time to make it disagree with the record
        // above.
        server->downloadAnswer = AttachmentDownloadResponse{"https://storage.example/get", testing::at(100), "plan.pdf",
                                                            "application/pdf", 5};
    }
    std::optional<std::filesystem::path> resolve(const TaskAttachment& attachment) {
        return run(store->attachments().resolveAttachmentURL(attachment));
    }
    // Looks in two places: the paths handed to the fetch, and the blob store under the file's
    // final name.
    bool anythingWritten() const {
        // Nor is a half-written copy left beside it.
        for (const auto& written : server->fetchedInto) {
            // The status of the path itself is read without following links, so a link that points
            // nowhere would still count as something left behind.
            if (std::filesystem::exists(std::filesystem::symlink_status(written))) return true;
        }
        const auto& blobs = store->attachments().attachmentBlobStore();
        return blobs && blobs->fileExists(team.blobID, team.filename);
    }
};

TEST(AttachmentsRemote, ATeamFileIsFetchedOnceKeptPrivateAndThenFoundHere) {
    DownloadHarness harness;
    const auto path = harness.resolve(harness.team);

    ASSERT_TRUE(path);
    EXPECT_EQ(testing::readFile(*path), "%PDF-");
    const auto permissions = std::filesystem::status(*path).permissions();
    // Compared under the full permission mask, so the file must be readable and writable by its
    // owner and nothing more.
    EXPECT_EQ(permissions & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(harness.store->lastError());

    // Found here the second time: no server call.
    harness.server->calls.clear();
    // The same path must come back, and the cleared call list shows that the local copy was
    // enough.
    EXPECT_EQ(harness.resolve(harness.team), path);
    EXPECT_TRUE(harness.server->calls.empty());
}

// The answer is held against the recorded attachment, then the bytes against the recorded size of
// 5: %PD gives 3 and %PDF-1.7 gives 8. Whatever the cause, no file stays behind, the attachment is
// marked as failed and the working flag is released.
TEST(AttachmentsRemote, ADownloadThatIsNotTheRecordedFileWritesNothingAndMarksIt) {
    struct Case {
        const char* name;
        std::function<void(DownloadHarness&)> change;
        std::string sentence;
    };
    const std::string mismatch = "Downloaded attachment metadata did not match the task attachment.";
    const std::vector<Case> cases{
        {"another type", [](auto& h) { h.server->downloadAnswer->contentType = "text/plain"; }, mismatch},
        {"another size", [](auto& h) { h.server->downloadAnswer->byteSize = 6; }, mismatch},
        {"a file link", [](auto& h) { h.server->downloadAnswer->downloadURL = "file:///etc/passwd"; }, mismatch},
        {"too few bytes", [](auto& h) { h.server->downloadBytes = std::string("%PD"); },
         "Downloaded attachment size was 3 bytes, expected 5 bytes."},
        {"too many bytes", [](auto& h) { h.server->downloadBytes = std::string("%PDF-1.7"); },
         "Downloaded attachment size was 8 bytes, expected 5 bytes."},
        {"gone on the server", [](auto& h) { h.server->downloadAnswer.reset(); }, "\u2068Gone.\u2069"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        DownloadHarness harness;
        std::vector<LogRecord> logged;
        harness.store->attachments().setLogSink([&logged](const LogRecord& record) { logged.push_back(record); });
        test.change(harness);

        EXPECT_FALSE(harness.resolve(harness.team));

        EXPECT_FALSE(harness.anythingWritten());
        // The mark belongs to this attachment's id; a download cut short by a change of account
        // leaves it unset.
        EXPECT_TRUE(harness.store->attachments().remoteAttachmentDownloadFailed(harness.team.id));
        EXPECT_EQ(harness.store->lastError(), test.sentence);
        EXPECT_FALSE(harness.store->isSharedWorkspaceWorking());
        // One line under its key; the sentence may be the server's, so it is not written out.
        EXPECT_EQ(logged, (std::vector<LogRecord>{{LogLevel::error, "Attachments", "remote_download_failed: %s",
                                                   {test.sentence}}}));
    }
}

// In the fetch case the account changes just before the fake writes the bytes, and the fake writes
// them all the same. Finding nothing afterwards means the store removed the file itself.
TEST(AttachmentsRemote, ALateDownloadForAnotherAccountWritesNothing) {
    for (const char* during : {"download", "fetch"}) {
        SCOPED_TRACE(during);
        DownloadHarness harness;
        harness.server->during = [&](const std::string& operation) {
            if (operation == during) harness.otherAccountSignsIn();
        };
        EXPECT_FALSE(harness.resolve(harness.team));
        EXPECT_FALSE(harness.anythingWritten());
        // The file did not fail for the account now signed in, so it is not marked.
        EXPECT_FALSE(harness.store->attachments().remoteAttachmentDownloadFailed(harness.team.id));
    }
}

TEST(AttachmentsRemote, ARecordedNameNeverLeavesTheProjectsFiles) {
    DownloadHarness harness;
    TaskAttachment climbing = harness.team;
    climbing.id = AttachmentID("attachment.climbing");
    climbing.filename = "../../x.sh";
    climbing.contentType = "application/x-shellscript";
    harness.addToSnapshot(climbing);
    // The answer's name climbs as well, and its type is changed to match the record, since a
    // differing type would be refused before the name mattered.
    harness.server->downloadAnswer->filename = "../../x.sh";
    harness.server->downloadAnswer->contentType = "application/x-shellscript";

    const auto path = harness.resolve(climbing);

    ASSERT_TRUE(path);
    // Only the last part of the recorded name is kept.
    EXPECT_EQ(path->filename(), "x.sh");
    // Both paths are resolved before comparing, because a temporary folder may itself be reached
    // through a link and the plain strings would then differ. The search at position 0 is a prefix
    // test.
    const auto root = std::filesystem::weakly_canonical(harness.folder.path());
    const auto stored = std::filesystem::weakly_canonical(*path);
    EXPECT_EQ(stored.string().rfind(root.string(), 0), 0u) << stored;
    // A script from the server must not arrive ready to run.
    EXPECT_FALSE((std::filesystem::status(*path).permissions() & std::filesystem::perms::owner_exec) !=
                 std::filesystem::perms::none);
}

TEST(AttachmentsRemote, OnlyATeamFileIsFetched) {
    DownloadHarness harness;
    for (auto storage : {AttachmentStorageKind::local, AttachmentStorageKind::remotePending,
                         AttachmentStorageKind::remoteMissing}) {
        auto attachment = harness.team;
        // Only the copy changes; the snapshot still holds the team file as available, so the
        // refusal comes from the attachment passed in. The scripted download would have succeeded,
        // and the empty call list shows it was not asked for.
        attachment.storageKind = storage;
        EXPECT_FALSE(harness.resolve(attachment));
        EXPECT_EQ(harness.store->lastError(), "Attachment file is missing.");
    }
    EXPECT_TRUE(harness.server->calls.empty());
}

// --- Removal

TEST(AttachmentsRemote, ATeamFileIsRemovedThroughTheQueueAndALocalOneHere) {
    // The storage kind decides the way out: a team file becomes a queued write, while a file
    // imported only here is removed without one.
    DownloadHarness harness;
    EXPECT_TRUE(harness.run(harness.store->attachments().removeAttachmentForCurrentContext(harness.team.id, harness.task)));
    ASSERT_EQ(harness.sync->writes.size(), 1u);
    EXPECT_EQ(harness.sync->writes[0].kind, SharedWriteKind::gesture);
    EXPECT_TRUE(harness.sync->writes[0].command.is<WorkspaceCommand::RemoveAttachment>());

    const auto local = harness.store->attachments().importAttachment(harness.file("notes.pdf", 3), harness.task,
                                                                     harness.types);
    ASSERT_TRUE(local);
    // The blob store is asked before and after, so the last check shows the removal deleted the
    // bytes and not just the entry on the task.
    const auto blobs = harness.store->attachments().attachmentBlobStore();
    ASSERT_TRUE(blobs->fileExists(local->blobID, local->filename));
    EXPECT_TRUE(harness.run(harness.store->attachments().removeAttachmentForCurrentContext(local->id, harness.task)));
    // Still the one write from the team file's removal.
    EXPECT_EQ(harness.sync->writes.size(), 1u);
    EXPECT_FALSE(blobs->fileExists(local->blobID, local->filename));
}

// --- Promotion

TEST(AttachmentsRemote, PromotionSendsFilesInOrderEachAfterTheLastAppendsSequence) {
    // This harness is not shared; promotion gets its binding, starting sequence, client and access
    // token as arguments.
    RemoteHarness harness;
    const WorkItemID second = *harness.store->editing().createWorkItem("Review", "", WorkStatus::backlog, "");
    auto& attachments = harness.store->attachments();
    ASSERT_TRUE(attachments.importAttachment(harness.file("b.pdf", 3), harness.task, harness.types));
    ASSERT_TRUE(attachments.importAttachment(harness.file("a.pdf", 4), second, harness.types));
    ASSERT_TRUE(attachments.importAttachment(harness.file("c.pdf", 5), harness.task, harness.types));
    // Files are imported across two tasks with names out of alphabetical order. The list returned
    // here sets the order, and the results below are compared with it index by index.
    const auto candidates = attachments.localAttachmentsForRemotePromotion();
    ASSERT_EQ(candidates.size(), 3u);
    SharedCommandAppendResponse first;
    first.latestSequence = 7;
    SharedCommandAppendResponse then;
    then.latestSequence = 12;
    harness.server->appendResults = {first, then};
    SharedWorkspaceProjectBinding binding(harness.local, *UUID::parse(workspaceUUID), *UUID::parse(projectUUID), "Launch", "Files", SharedWorkspaceRole::owner, 4,
                                          ProjectBoardMode::collective);

    const auto outcome = harness.run(attachments.promoteLocalAttachmentsToRemote(
        candidates, binding, 4, harness.server, "access"));

    EXPECT_FALSE(outcome.failure);
    // Each append starts from the sequence the previous one reported, not from its own base plus
    // one: 4 is given, the answers 7 and 12 become the next bases, and the third append,
    // unscripted, answers 12 + 1 = 13.
    EXPECT_EQ(harness.server->appendBases, (std::vector<std::int64_t>{4, 7, 12}));
    EXPECT_EQ(harness.server->appendModes, std::vector<ProjectBoardMode>(3, ProjectBoardMode::collective));
    EXPECT_EQ(outcome.latestSequence, 13);
    ASSERT_EQ(outcome.attachments.size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(outcome.attachments[index].id, candidates[index].id);
        EXPECT_EQ(outcome.attachments[index].storageKind, AttachmentStorageKind::remoteAvailable);
        // Promotion changes where the file is stored, not when it was attached.
        EXPECT_EQ(outcome.attachments[index].createdAt, candidates[index].createdAt);
        EXPECT_EQ(harness.server->creates[index].byteSize, candidates[index].byteSize);
    }
}

// The first file lands at sequence 5 and the second is uploaded but its append gets a 422. The
// outcome keeps the first file and its sequence next to the failure, so the caller can still
// record what was moved, and the one delete is for the upload that no board event refers to.
TEST(AttachmentsRemote, ARefusedPromotionAppendDeletesItsUploadAndStops) {
    RemoteHarness harness;
    auto& attachments = harness.store->attachments();
    ASSERT_TRUE(attachments.importAttachment(harness.file("a.pdf", 3), harness.task, harness.types));
    ASSERT_TRUE(attachments.importAttachment(harness.file("b.pdf", 4), harness.task, harness.types));
    harness.server->appendResults = {SharedCommandAppendResponse{{}, 5},
                                     std::unexpected(Error::server(422, "Not attached."))};
    SharedWorkspaceProjectBinding binding(harness.local, *UUID::parse(workspaceUUID), *UUID::parse(projectUUID), "Launch", "Files", SharedWorkspaceRole::owner, 4,
                                          ProjectBoardMode::personal);

    const auto outcome = harness.run(attachments.promoteLocalAttachmentsToRemote(
        attachments.localAttachmentsForRemotePromotion(), binding, 4, harness.server, "access"));

    EXPECT_EQ(outcome.failure, "\u2068Not attached.\u2069");
    EXPECT_EQ(outcome.attachments.size(), 1u);
    EXPECT_EQ(outcome.latestSequence, 5);
    EXPECT_EQ(harness.server->deletes.size(), 1u);
    EXPECT_FALSE(harness.store->attachments().attachmentUploadProgress(harness.task));
}

TEST(AttachmentsRemote, SharingAProjectWithFilesPromotesWhatItCanAndKeepsTheRestLocal) {
    RemoteHarness harness;
    auto& store = *harness.store;
    auto& attachments = store.attachments();
    // Imported before the project is shared, so their events are in the history and the share has
    // to leave them out.
    const auto one = attachments.importAttachment(harness.file("1.pdf", 3), harness.task, harness.types);
    const auto two = attachments.importAttachment(harness.file("2.pdf", 4), harness.task, harness.types);
    const auto three = attachments.importAttachment(harness.file("3.pdf", 5), harness.task, harness.types);
    ASSERT_TRUE(one && two && three);
    // Taken before sharing, while all three are still local; the checks below go by this order and
    // not by the order of import.
    const auto order = attachments.localAttachmentsForRemotePromotion();
    // The second file's upload is refused.
    harness.server->createFailures = {std::nullopt, Error::server(403, "Storage quota reached.")};
    SharedCommandAppendResponse appended;
    appended.latestSequence = 3;
    // One scripted append is enough, as only the first file gets that far.
    harness.server->appendResults = {appended};

    harness.share();

    // Bound, with the history sent without the files' events.
    ASSERT_EQ(harness.server->shareRequests.size(), 1u);
    for (const auto& event : harness.server->shareRequests.front().events) {
        EXPECT_EQ(event.eventType.find("attachment"), std::string::npos) << event.eventType;
    }
    // A failed promotion does not undo the share: the project stays open and the failure shows
    // only as the last error.
    EXPECT_EQ(store.activeProjectID(), harness.local);
    EXPECT_EQ(store.lastError(), "\u2068Storage quota reached.\u2069");
    EXPECT_FALSE(store.isSharedWorkspaceWorking());
    // The first is a team file now, the other two stay local and may be synced later.
    std::unordered_map<AttachmentID, AttachmentStorageKind> kinds;
    for (const auto& attachment : attachments.attachments(harness.task)) kinds[attachment.id] = attachment.storageKind;
    EXPECT_EQ(kinds[order[0].id], AttachmentStorageKind::remoteAvailable);
    EXPECT_EQ(kinds[order[1].id], AttachmentStorageKind::local);
    // Only the second create was scripted to fail, so a third attempt would have succeeded.
    // Staying local shows that promotion stops at the first refusal.
    EXPECT_EQ(kinds[order[2].id], AttachmentStorageKind::local);
    EXPECT_TRUE(attachments.canPromoteLocalAttachment(order[1]));
    // One append, after the shared history's last sequence.
    EXPECT_EQ(harness.server->appendBases, (std::vector<std::int64_t>{2}));
    // The move is in the project's own log too, so a restart keeps it.
    const auto onDisk = testing::AccountStoreHarness::eventsOnDisk(store, harness.local);
    // Read from disk and not from the store's memory, so the promotion has to have been written
    // out by the time the share returns.
    EXPECT_TRUE(std::any_of(onDisk.begin(), onDisk.end(), [](const WorkspaceEvent& event) {
        return event.is<WorkspaceEvent::AttachmentStoragePromoted>();
    }));
}

}  // namespace attachments_remote_tests
}  // namespace dovede
