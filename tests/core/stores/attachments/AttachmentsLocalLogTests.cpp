// A shared project keeps its attachments on this machine, in its own local log; the board
// lays them over the server's events after every applied batch. What it lays comes from
// memory, read from the log once per opened project and kept in step with every append.
#include <gtest/gtest.h>

#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/models/attachments/AttachmentContentTypeResolving.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/sync/SharedBoardReconstruction.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "support/ScratchFolder.hpp"
#include "support/ScriptedFileOperations.hpp"
#include "support/SharedSyncClientFixture.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede::testing {
namespace attachments_local_log_tests {

// A platform that knows no file types, so the file's name decides.
struct LocalLogContentTypes final : AttachmentContentTypeResolving {
    std::optional<UniformType> contentTypeOfFile(const std::string&) const override { return std::nullopt; }
    std::optional<UniformType> contentTypeForExtension(std::string_view) const override { return std::nullopt; }
};

// The store's own clock, as its dispatcher reads time.
struct LocalLogStoreClock final : WorkspaceClock {
    WorkspaceStoreConfiguration::Clock clock;
    Instant now() const override { return clock(); }
};

// A personal shared board whose local log and attachment files are in `folder`, every file
// operation of the log counted by `files`.
struct LocalLogBoard : SharedSyncClientFixture {
    LocalLogBoard(const ScratchFolder& folder, std::shared_ptr<ScriptedFileOperations> files)
        : SharedSyncClientFixture(ProjectBoardMode::personal, 0, [&](WorkspaceStore::Configuration& configuration) {
              auto clock = std::make_shared<LocalLogStoreClock>();
              clock->clock = configuration.clock;
              configuration.dispatcher = WorkspaceDispatcher{
                  std::make_shared<JSONWorkspaceEventLog>(folder / "workspace-events.json", std::move(files)), clock,
                  configuration.idGenerator};
              configuration.attachmentBlobStore = std::make_shared<LocalAttachmentBlobStore>(
                  folder / "attachments", LocalAttachmentBlobStore::defaultMaximumByteSize);
          }) {}

    // Takes in a teammate's new task; answers the task.
    WorkItemID teammateCreates(std::string title) {
        const auto command = create(std::move(title));
        auto envelopes = server->recordCommand(command, teammateUser);
        EXPECT_TRUE(*run(client->applyEvents(envelopes, server->latestSequence(), binding())));
        return createdBy(command);
    }
    std::vector<AttachmentID> attachmentsOf(const WorkItemID& itemID) const {
        std::vector<AttachmentID> ids;
        const auto& byTask = store->snapshot().attachmentsByWorkItem;
        if (const auto found = byTask.find(itemID); found != byTask.end()) {
            for (const auto& attachment : found->second) ids.push_back(attachment.id);
        }
        return ids;
    }
};

std::vector<WorkspaceEventID> idsOf(const std::vector<WorkspaceEvent>& events) {
    std::vector<WorkspaceEventID> ids;
    for (const auto& event : events) ids.push_back(event.id());
    return ids;
}

TEST(AttachmentsLocalLog, AppliedBatchesLayTheAttachmentsWithoutReadingTheLogAgain) {
    ScratchFolder folder;
    const auto picked = folder / "picked" / "notes.txt";
    writeFile(picked, "notes");

    // An earlier run attached a file to the teammate's first task.
    AttachmentID earlier{"attachment.none"};
    {
        LocalLogBoard before(folder, std::make_shared<ScriptedFileOperations>());
        const auto one = before.teammateCreates("One");
        const auto imported = before.store->attachments().importAttachment(picked, one, LocalLogContentTypes{});
        ASSERT_TRUE(imported) << before.store->lastError().value_or("");
        earlier = imported->id;
    }

    auto files = std::make_shared<ScriptedFileOperations>();
    LocalLogBoard board(folder, files);
    // This run's identifiers follow the earlier run's, as a real generator's never repeat.
    for (int skipped = 0; skipped < 100; ++skipped) (void)board.harness.ids->eventID();
    const auto one = board.teammateCreates("One");
    ASSERT_GT(files->steps, 0u) << "the first batch after opening reads the log once";
    EXPECT_EQ(board.attachmentsOf(one), std::vector<AttachmentID>{earlier});

    // Local writes in between: one attachment added, the earlier one removed.
    const auto added = board.store->attachments().importAttachment(picked, one, LocalLogContentTypes{});
    ASSERT_TRUE(added) << board.store->lastError().value_or("");
    board.store->dispatch(WorkspaceCommand{WorkspaceCommand::RemoveAttachment{servicesOf(*board.store).folder.nextCommandID(), one, earlier}});
    ASSERT_EQ(board.store->lastError(), std::nullopt);
    const std::size_t afterWrites = files->steps;

    for (const char* title : {"Two", "Three", "Four"}) {
        SCOPED_TRACE(title);
        (void)board.teammateCreates(title);
        EXPECT_EQ(files->steps, afterWrites) << "no file of the local log was opened, read or written";
        EXPECT_EQ(board.attachmentsOf(one), std::vector<AttachmentID>{added->id});
    }
    EXPECT_EQ(board.store->snapshot().workItems.size(), 4u);

    // What the store keeps is what the log on disk holds.
    const auto kept = board.store->attachments().localAttachmentEvents();
    ASSERT_TRUE(kept);
    EXPECT_EQ(files->steps, afterWrites);
    const auto onDisk = JSONWorkspaceEventLog(folder / "workspace-events.json").loadEvents();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(idsOf(*kept), idsOf(SharedBoardReconstruction::localAttachmentEvents(*onDisk)));
    EXPECT_EQ(kept->size(), 3u) << "the earlier file, the new one and the removal";
}

}  // namespace attachments_local_log_tests
}  // namespace dovede::testing
