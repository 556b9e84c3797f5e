#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/attachments/AttachmentRowPresentation.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/identity/Sha256.hpp"
#include "support/SharedDeviceHarness.hpp"
#include "support/TestSupport.hpp"

// Two accounts, each with its own data folder, the real sync client and the application's
// client over curl, against the development server in this process: a file one attaches
// reaches the other's row, opens there with the same bytes, and goes there when removed;
// someone outside the workspace gets nothing of it.
namespace dovede {
namespace shared_attachments_end_to_end_tests {

using testing::Device;

// Knows PDF files by name; everything else has no type.
struct PdfTypes final : AttachmentContentTypeResolving {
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

// Five megabytes that differ from one position to the next.
std::string planBytes() {
    std::string bytes(5 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093) & 0xff);
    return bytes;
}

std::int64_t statusOf(const SharedWorkspaceAPIError& error) {
    const auto* answered = std::get_if<SharedWorkspaceAPIError::Server>(&error.value);
    return answered ? answered->statusCode : 0;
}

struct TwoDevices : testing::SharedDeviceHarness {
    AuthSession deeAccount = signUp("dee@example.com");
    AuthSession boAccount = signUp("bo@example.com");
    Device dee = open(deeAccount, folder / "dee-laptop");
    Device bo = open(boAccount, folder / "bo-laptop");
    std::optional<SharedWorkspaceProjectBinding> binding;
    PdfTypes types;

    // Dee shares a project with Bo, who joins it.
    void shareWithBo() {
        ASSERT_EQ(run(dee->sharing().createAndShareProject("Launch", ProjectBoardMode::collective, std::nullopt)),
                  std::nullopt);
        binding = dee->activeSharedProjectBinding();
        ASSERT_TRUE(binding);
        ASSERT_EQ(run(dee->sharing().inviteToWorkspace(binding->workspaceID, "bo@example.com")), std::nullopt);
        const auto pending = run(servicesOf(*bo).account.sharedAPIClient()->listPendingInvites(boAccount.tokens.accessToken));
        ASSERT_TRUE(pending && pending->size() == 1u);
        ASSERT_EQ(run(bo->sharing().acceptSharedInvite(pending->front())), InvitationAcceptOutcome::accepted(true));
        ASSERT_EQ(bo->activeProjectID(), dee->activeProjectID());
    }

    std::vector<TaskAttachment> attachmentsOf(const Device& device, const WorkItemID& itemID) {
        return device->attachments().attachments(itemID);
    }
};

TEST(SharedAttachmentsEndToEnd, AFileAttachedOnOneComputerOpensOnAnotherAndItsRemovalReachesIt) {
    TwoDevices wire;
    ASSERT_NO_FATAL_FAILURE(wire.shareWithBo());
    const auto itemID = wire.run(wire.dee->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(itemID);
    const std::string bytes = planBytes();
    const auto picked = wire.folder / "dee-desktop" / "plan.pdf";
    std::filesystem::create_directories(picked.parent_path());
    std::ofstream(picked, std::ios::binary) << bytes;

    const auto attached = wire.run(wire.dee->attachments().importRemoteAttachment(picked, *itemID, wire.types));
    ASSERT_TRUE(attached) << wire.dee->lastError().value_or("");
    EXPECT_EQ(attached->storageKind, AttachmentStorageKind::remoteAvailable);
    EXPECT_EQ(attached->byteSize, static_cast<std::int64_t>(bytes.size()));

    // Bo's row: a team file not on his computer yet.
    wire.catchUp(wire.bo);
    const auto seen = wire.attachmentsOf(wire.bo, *itemID);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], *attached);
    AttachmentRowState row;
    row.previewKind = seen[0].previewKind;
    row.storageKind = seen[0].storageKind;
    row.fileExists = wire.bo->attachments().attachmentFileExists(seen[0]);
    EXPECT_FALSE(row.fileExists);
    EXPECT_TRUE(AttachmentRowPresentation::rowDetail(row, "5 MB").ends_with(" · Remote"));

    // The server goes down and comes back on the same data and address between the two.
    const int port = wire.server.server->port();
    wire.server.configure = [port](devserver::DevServerOptions& options) { options.port = port; };
    wire.server.restart();

    const auto opened = wire.run(wire.bo->attachments().resolveAttachmentURL(seen[0]));
    ASSERT_TRUE(opened) << wire.bo->lastError().value_or("");
    EXPECT_EQ(sha256::hexDigest(testing::readFile(*opened)), sha256::hexDigest(bytes));
    EXPECT_EQ(std::filesystem::status(*opened).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(wire.bo->attachments().attachmentFileExists(seen[0]));
    // Nothing but the file in its folder: the download's own copy went into its place.
    EXPECT_EQ(testing::folderEntries(opened->parent_path()), std::vector<std::string>{"plan.pdf"});

    // Dee removes it; Bo's row goes. Held by no task now, its uploader may take the file
    // back from the server, after which it is handed out no more.
    ASSERT_TRUE(wire.run(wire.dee->attachments().removeAttachmentForCurrentContext(attached->id, *itemID)))
        << wire.dee->lastError().value_or("");
    EXPECT_TRUE(wire.attachmentsOf(wire.dee, *itemID).empty());
    wire.catchUp(wire.bo);
    EXPECT_TRUE(wire.attachmentsOf(wire.bo, *itemID).empty());
    ASSERT_TRUE(wire.run(servicesOf(*wire.dee).account.sharedAPIClient()->deleteAttachment(
        wire.binding->workspaceID, wire.binding->serverProjectID, attached->id, wire.deeAccount.tokens.accessToken)));
    const auto gone = wire.run(servicesOf(*wire.bo).account.sharedAPIClient()->downloadAttachment(
        wire.binding->workspaceID, wire.binding->serverProjectID, attached->id, wire.boAccount.tokens.accessToken));
    ASSERT_FALSE(gone);
    EXPECT_EQ(statusOf(gone.error()), 404);
}

TEST(SharedAttachmentsEndToEnd, SomeoneOutsideTheWorkspaceGetsNothingOfItsFiles) {
    TwoDevices wire;
    ASSERT_NO_FATAL_FAILURE(wire.shareWithBo());
    const auto itemID = wire.run(wire.dee->editing().createWorkItemAndWait("Write the brief", "", WorkStatus::backlog, ""));
    ASSERT_TRUE(itemID);
    const auto picked = wire.folder / "dee-desktop" / "plan.pdf";
    std::filesystem::create_directories(picked.parent_path());
    std::ofstream(picked, std::ios::binary) << "%PDF-1.7 brief";
    const auto attached = wire.run(wire.dee->attachments().importRemoteAttachment(picked, *itemID, wire.types));
    ASSERT_TRUE(attached) << wire.dee->lastError().value_or("");

    const auto eveAccount = wire.signUp("eve@example.com");
    auto eve = wire.open(eveAccount, wire.folder / "eve-laptop");
    const auto client = servicesOf(*eve).account.sharedAPIClient();
    ASSERT_TRUE(client);
    const std::string token = eveAccount.tokens.accessToken;
    const UUID W = wire.binding->workspaceID;
    const UUID P = wire.binding->serverProjectID;

    const auto fetched = wire.run(client->downloadAttachment(W, P, attached->id, token));
    const auto created = wire.run(client->createAttachmentUpload(
        W, P, AttachmentUploadCreateRequest{*itemID, "x.pdf", "application/pdf", 5, std::nullopt, std::nullopt},
        token));
    const auto deleted = wire.run(client->deleteAttachment(W, P, attached->id, token));
    for (const auto& [name, error] : std::vector<std::pair<std::string, std::optional<SharedWorkspaceAPIError>>>{
             {"download", fetched ? std::nullopt : std::optional(fetched.error())},
             {"upload", created ? std::nullopt : std::optional(created.error())},
             {"delete", deleted ? std::nullopt : std::optional(deleted.error())}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(error) << "refused";
        EXPECT_TRUE(statusOf(*error) == 403 || statusOf(*error) == 404) << error->errorDescription().value_or("");
    }
    // The file is still Dee's and Bo's.
    wire.catchUp(wire.bo);
    EXPECT_EQ(wire.attachmentsOf(wire.bo, *itemID).size(), 1u);
}

}  // namespace shared_attachments_end_to_end_tests
}  // namespace dovede
