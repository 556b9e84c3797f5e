/*
 * Pins the decisions made around moving task attachments to and from the server: the progress
 * shown at a step, which failures earn a second upload, whether an answer fits the file it is
 * about, and what happens to an uploaded file once the task write has ended. The tests hand plain
 * values to a Policy function and compare what comes back, so they involve no network or queue and
 * do not depend on one another. The last test turns to the progress value itself and checks how it
 * bounds a fraction and words it as a percentage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/services/attachments/AttachmentTransferPolicy.hpp"

using namespace dovede;

namespace attachment_transfer_policy_tests {

namespace Policy = AttachmentTransferPolicy;

TEST(AttachmentTransferPolicy, StepsRiseInTheOrderTheNoticeShowsThem) {
    // File name, status text and fraction are compared together, so rewording a status breaks this
    // table too. Retrying sits at 0.55, just above the 0.5 of uploading, so the bar does not move
    // backwards when a second attempt begins.
    const std::vector<std::pair<Policy::UploadStep, AttachmentUploadProgress>> expected{
        {Policy::UploadStep::preparing, {"a.pdf", "Preparing upload", 0.1}},
        {Policy::UploadStep::creating, {"a.pdf", "Creating upload", 0.25}},
        {Policy::UploadStep::uploading, {"a.pdf", "Uploading file", 0.5}},
        {Policy::UploadStep::retrying, {"a.pdf", "Retrying upload", 0.55}},
        {Policy::UploadStep::verifying, {"a.pdf", "Verifying upload", 0.75}},
        {Policy::UploadStep::syncing, {"a.pdf", "Syncing task", 0.9}},
        {Policy::UploadStep::attached, {"a.pdf", "Attached", 1.0}},
    };
    for (const auto& [step, progress] : expected) {
        EXPECT_EQ(Policy::progress(step, "a.pdf"), progress) << progress.status;
    }
}

TEST(AttachmentTransferPolicy, RetriesOnlyFailuresThatMayPassTheSecondTime) {
    using Error = SharedWorkspaceAPIError;
    struct Case {
        Error error;
        bool retried;
    };
    // The server error range is tested at its edges: 599 is retried and 600 is not. Among the 4xx
    // rows, 408, 425 and 429 are the exceptions that may pass later. An unreadable answer is
    // treated like a dropped connection, while a bad base URL would fail the same way again.
    const std::vector<Case> cases{
        {Error::server(408, ""), true},  {Error::server(425, ""), true},  {Error::server(429, ""), true},
        {Error::server(500, ""), true},  {Error::server(503, ""), true},  {Error::server(599, ""), true},
        {Error::server(400, ""), false}, {Error::server(403, ""), false}, {Error::server(404, ""), false},
        {Error::server(413, ""), false}, {Error::server(600, ""), false}, {Error::transport("reset"), true},
        {Error::invalidResponse(), true}, {Error::invalidBaseURL(), false}, {Error::staleSequence(3), false},
    };
    // The pointer difference is the row index, for example 6 for status 400. It works because c is
    // a reference into the vector; taking c by value would make the subtraction meaningless.
    for (const auto& c : cases) EXPECT_EQ(Policy::shouldRetryUpload(c.error), c.retried) << &c - cases.data();
}

TEST(AttachmentTransferPolicy, UploadsUnderTheFileNameOrAttachment) {
    EXPECT_EQ(Policy::uploadFilename("/tmp/report.pdf"), "report.pdf");
    // A trailing slash leaves nothing after the last separator, so the fallback name is used, just
    // as for an empty path.
    EXPECT_EQ(Policy::uploadFilename("/tmp/folder/"), "attachment");
    EXPECT_EQ(Policy::uploadFilename(""), "attachment");
}

// The record that downloads are held against. Its file name, content type and size of 5 are
// repeated in the good answer of the next test, so the two have to change together.
TaskAttachment recorded() {
    return TaskAttachment{.id = AttachmentID("attachment.1"),
                          .workItemID = WorkItemID("work.1"),
                          .blobID = AttachmentBlobID("blob.1"),
                          .filename = "plan.pdf",
                          .contentType = "application/pdf",
                          .byteSize = 5,
                          .previewKind = AttachmentPreviewKind::pdf,
                          .storageKind = AttachmentStorageKind::remoteAvailable};
}

TEST(AttachmentTransferPolicy, TakesADownloadOnlyOfTheRecordedFileOverTheWeb) {
    const AttachmentDownloadResponse good{"https://files.example/x?sig=1", {}, "plan.pdf", "application/pdf", 5};
    EXPECT_TRUE(Policy::downloadMatches(good, recorded()));
    auto loopback = good;
    // Plain http passes for a loopback address, which lets a locally run server hand out download
    // links.
    loopback.downloadURL = "http://127.0.0.1:8080/storage/x";
    EXPECT_TRUE(Policy::downloadMatches(loopback, recorded()));

    // Each entry alters one field of a fresh copy of the good answer, so a rejection can come from
    // that field alone. The sizes 4 and 6 lie on either side of the recorded 5, which shows that
    // the size must be equal and not just within a limit.
    const std::vector<std::pair<const char*, std::function<void(AttachmentDownloadResponse&)>>> changes{
        {"name", [](auto& a) { a.filename = "other.pdf"; }},
        {"type", [](auto& a) { a.contentType = "text/plain"; }},
        {"fewer bytes", [](auto& a) { a.byteSize = 4; }},
        {"more bytes", [](auto& a) { a.byteSize = 6; }},
        {"file link", [](auto& a) { a.downloadURL = "file:///etc/passwd"; }},
        {"no scheme", [](auto& a) { a.downloadURL = "/storage/x"; }},
    };
    for (const auto& [name, change] : changes) {
        auto answer = good;
        change(answer);
        EXPECT_FALSE(Policy::downloadMatches(answer, recorded())) << name;
    }
}

TEST(AttachmentTransferPolicy, ACompletedUploadBecomesAServerRecordKeepingWhatTheCallerKnows) {
    AttachmentMetadataResponse answer;
    answer.workItemID = WorkItemID("work.1");
    answer.attachmentID = AttachmentID("attachment.server");
    answer.blobID = AttachmentBlobID("blob.server");
    // The server may store the file under another name than the one sent, and the record takes
    // over the server's choice.
    answer.filename = "plan (1).pdf";
    answer.contentType = "application/pdf";
    answer.byteSize = 9;
    // Kept apart from the caller's 7 seconds so that the createdAt check below can tell which of
    // the two wins: the caller's time does.
    answer.createdAt = Instant::fromUnixSeconds(std::int64_t{50});
    const auto record = Policy::remoteRecord(answer, AttachmentPreviewKind::pdf, Instant::fromUnixSeconds(std::int64_t{7}),
                                             PersonID("person.ann"));
    EXPECT_EQ(record.id, answer.attachmentID);
    EXPECT_EQ(record.blobID, answer.blobID);
    EXPECT_EQ(record.filename, "plan (1).pdf");
    EXPECT_EQ(record.storageKind, AttachmentStorageKind::remoteAvailable);
    EXPECT_EQ(record.createdAt, Instant::fromUnixSeconds(std::int64_t{7}));
    EXPECT_EQ(record.createdBy, PersonID("person.ann"));

    // The task, content type and byte count asked for must agree with the answer. The file name is
    // not passed in, so a renamed upload still counts as complete.
    EXPECT_TRUE(Policy::completionMatches(answer, WorkItemID("work.1"), "application/pdf", 9));
    EXPECT_FALSE(Policy::completionMatches(answer, WorkItemID("work.2"), "application/pdf", 9));
    EXPECT_FALSE(Policy::completionMatches(answer, WorkItemID("work.1"), "application/pdf", 8));
    // The arguments are the ones that matched above, so the deletion time by itself turns the
    // answer into a mismatch.
    answer.deletedAt = Instant::fromUnixSeconds(std::int64_t{60});
    EXPECT_FALSE(Policy::completionMatches(answer, WorkItemID("work.1"), "application/pdf", 9));
}

TEST(AttachmentTransferPolicy, PromotesLocalFilesByTaskThenAttachmentIdentifier) {
    WorkspaceSnapshot snapshot;
    const auto file = [](const char* item, const char* id, AttachmentStorageKind storage) {
        TaskAttachment attachment;
        attachment.id = AttachmentID(id);
        attachment.workItemID = WorkItemID(item);
        attachment.storageKind = storage;
        return attachment;
    };
    // Both the tasks and the files in this list are entered in reverse, so a result that merely
    // followed insertion order would fail.
    snapshot.attachmentsByWorkItem[WorkItemID("work.b")] = {file("work.b", "attachment.2", AttachmentStorageKind::local),
                                                            file("work.b", "attachment.1", AttachmentStorageKind::local)};
    // attachment.0 would sort first within its task if remote files were not left out.
    // attachment.9 still comes before attachment.1 in the result because the task identifier is
    // compared first.
    snapshot.attachmentsByWorkItem[WorkItemID("work.a")] = {
        file("work.a", "attachment.9", AttachmentStorageKind::local),
        file("work.a", "attachment.0", AttachmentStorageKind::remoteAvailable)};
    std::vector<std::string> order;
    for (const auto& attachment : Policy::promotionCandidates(snapshot)) order.push_back(attachment.id.rawValue);
    EXPECT_EQ(order, (std::vector<std::string>{"attachment.9", "attachment.1", "attachment.2"}));
}

TEST(AttachmentTransferPolicy, DeletesAServerUploadOnlyWhenItsWriteIsKnownNotToBeThere) {
    using After = Policy::UploadAfterWrite;
    // Once a write is refused or has not reached the server, no task can refer to the uploaded
    // file, so it can go. A timeout is different: the write may have been stored before the answer
    // was lost, and deleting at once could leave a task pointing at a missing file.
    EXPECT_EQ(Policy::afterWrite(SharedWriteResult::landed()), After::keep);
    EXPECT_EQ(Policy::afterWrite(SharedWriteResult::refused("No.")), After::deleteUpload);
    EXPECT_EQ(Policy::afterWrite(SharedWriteResult::unreached("Offline.")), After::deleteUpload);
    EXPECT_EQ(Policy::afterWrite(SharedWriteResult::notLanded("Timed out.")), After::catchUpThenDecide);

    using Error = SharedWorkspaceAPIError;
    // A 422 and a stale sequence are clear rejections, so the append is known to be absent. A 503,
    // a reset connection or an unreadable answer leaves that open, and the decision waits until
    // the client has caught up.
    EXPECT_EQ(Policy::afterAppendFailure(Error::server(422, "Invalid.")), After::deleteUpload);
    EXPECT_EQ(Policy::afterAppendFailure(Error::staleSequence(4)), After::deleteUpload);
    EXPECT_EQ(Policy::afterAppendFailure(Error::server(503, "")), After::catchUpThenDecide);
    EXPECT_EQ(Policy::afterAppendFailure(Error::transport("reset")), After::catchUpThenDecide);
    EXPECT_EQ(Policy::afterAppendFailure(Error::invalidResponse()), After::catchUpThenDecide);
}

TEST(AttachmentUploadProgress, ClampsTheFractionAndShowsWholePercents) {
    struct Case {
        double fraction;
        double clamped;
        const char* percent;
    };
    // 0.125 is exact in binary and gives 12.5 percent, so "13%" shows that halves round up and not
    // to the even 12. 0.999 reads "100%" although its fraction stays below 1, so the text cannot
    // be used to tell that an upload has finished.
    const std::vector<Case> cases{{0.55, 0.55, "55%"}, {0.125, 0.125, "13%"}, {1.7, 1.0, "100%"},
                                  {-0.2, 0.0, "0%"},   {0.0, 0.0, "0%"},      {0.999, 0.999, "100%"}};
    for (const auto& c : cases) {
        const AttachmentUploadProgress progress{"a", "b", c.fraction};
        EXPECT_DOUBLE_EQ(progress.clampedFraction(), c.clamped) << c.fraction;
        EXPECT_EQ(progress.percentText(), c.percent) << c.fraction;
    }
    // NaN fails every ordered comparison, so a plain clamp to the range 0 to 1 would hand it back
    // unchanged. It has to be caught separately and become 0.
    EXPECT_EQ((AttachmentUploadProgress{"a", "b", std::nan("")}).clampedFraction(), 0.0);
}

}  // namespace attachment_transfer_policy_tests
