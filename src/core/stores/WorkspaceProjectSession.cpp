#include "core/stores/WorkspaceProjectSession.hpp"

#include "core/storage/eventlog/InMemoryWorkspaceEventLog.hpp"
#include "core/sync/SharedBoardReconstruction.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/attachments/LocalAttachmentBlobStore.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"

namespace dovede {

WorkspaceProjectSession WorkspaceProjectSession::inMemory(std::vector<WorkspaceEvent> history,
                                                          std::shared_ptr<const WorkspaceClock> clock,
                                                          std::shared_ptr<WorkspaceIDGenerating> ids) {
    WorkspaceDispatcher dispatcher{std::make_shared<InMemoryWorkspaceEventLog>(std::move(history)), std::move(clock),
                                   std::move(ids)};
    return WorkspaceProjectSession(std::move(dispatcher), false, nullptr);
}

WorkspaceProjectSession WorkspaceProjectSession::over(WorkspaceDispatcher dispatcher,
                                                      std::shared_ptr<AttachmentBlobStoring> attachmentBlobStore) {
    return WorkspaceProjectSession(std::move(dispatcher), true, std::move(attachmentBlobStore));
}

std::expected<WorkspaceProjectSession, std::string> WorkspaceProjectSession::open(
    const WorkspaceProjectRepository& repository, const ProjectID& projectID,
    std::shared_ptr<const WorkspaceClock> clock, std::shared_ptr<WorkspaceIDGenerating> ids) {
    auto logURL = repository.eventLogURL(projectID);
    if (!logURL) return std::unexpected(logURL.error().errorDescription());
    WorkspaceDispatcher dispatcher{std::make_shared<JSONWorkspaceEventLog>(*logURL), std::move(clock), std::move(ids)};
    return WorkspaceProjectSession(std::move(dispatcher), true, nullptr);
}

std::shared_ptr<AttachmentBlobStoring> WorkspaceProjectSession::openAttachmentBlobStore(
    const WorkspaceProjectRepository& repository, const ProjectID& projectID) {
    auto folder = repository.paths().attachmentsDirectory(projectID);
    if (!folder) return nullptr;
    return std::make_shared<LocalAttachmentBlobStore>(*folder, LocalAttachmentBlobStore::defaultMaximumByteSize);
}

std::expected<WorkspaceSnapshot, std::string> WorkspaceProjectSession::loadSnapshot() const {
    auto snapshot = dispatcher_.loadSnapshot();
    if (!snapshot) return std::unexpected(snapshot.error().errorDescription());
    return std::move(*snapshot);
}

std::expected<std::vector<WorkspaceEvent>, std::string> WorkspaceProjectSession::localAttachmentEvents() const {
    if (attachmentEvents_) return *attachmentEvents_;
    if (!dispatcher_.eventLog) return std::vector<WorkspaceEvent>{};
    auto events = dispatcher_.eventLog->loadEvents();
    if (!events) return std::unexpected(events.error().errorDescription());
    attachmentEvents_ = SharedBoardReconstruction::localAttachmentEvents(*events);
    return *attachmentEvents_;
}

void WorkspaceProjectSession::noteAppended(const std::vector<WorkspaceEvent>& events) {
    // Nothing to keep in step before anyone asked: a local project's edits never pay for it.
    // What was appended is all that changed, so the kept events grow by its attachment
    // events alone: the log is the truth, whatever board the events were reduced into.
    if (!attachmentEvents_) return;
    for (auto& event : SharedBoardReconstruction::localAttachmentEvents(events)) {
        attachmentEvents_->push_back(std::move(event));
    }
}

}  // namespace dovede
