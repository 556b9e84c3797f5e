#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/identity/ProjectID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"

namespace dovede {

class AttachmentBlobStoring;
class WorkspaceProjectRepository;

// What the store writes the active project through, opened once per project: the
// dispatcher, over the project's log file or over a history kept in memory, and the
// project's attachment files. The log that reads the project is the one that appends to
// it, so the first edit after opening continues what was read.
class WorkspaceProjectSession {
public:
    // No dispatcher yet: only for a member that is given a session before it is used.
    WorkspaceProjectSession() = default;

    // A project without a folder: its commands go through a dispatcher over a history
    // kept in memory, and it keeps no files.
    static WorkspaceProjectSession inMemory(std::vector<WorkspaceEvent> history,
                                            std::shared_ptr<const WorkspaceClock> clock,
                                            std::shared_ptr<WorkspaceIDGenerating> ids);
    // A project written through a dispatcher opened elsewhere.
    static WorkspaceProjectSession over(WorkspaceDispatcher dispatcher,
                                        std::shared_ptr<AttachmentBlobStoring> attachmentBlobStore = nullptr);
    // The project's folder in the repository: the dispatcher over its log; its attachment
    // files are attached by the caller. The sentence of why the project has no folder.
    static std::expected<WorkspaceProjectSession, std::string> open(const WorkspaceProjectRepository& repository,
                                                                    const ProjectID& projectID,
                                                                    std::shared_ptr<const WorkspaceClock> clock,
                                                                    std::shared_ptr<WorkspaceIDGenerating> ids);
    // The attachment files of the project's folder; none when the folder cannot hold them.
    static std::shared_ptr<AttachmentBlobStoring> openAttachmentBlobStore(const WorkspaceProjectRepository& repository,
                                                                          const ProjectID& projectID);

    // The project's history replayed from the dispatcher's own log; the failure's
    // sentence when it cannot be read.
    std::expected<WorkspaceSnapshot, std::string> loadSnapshot() const;

    const WorkspaceDispatcher& dispatcher() const { return dispatcher_; }
    // The attachment events the log holds (a shared project keeps its files on this
    // machine only, in its own log): read from the log the first time they are asked for,
    // then kept in step by `noteAppended`, so that asking again touches no file. The
    // failure's sentence when the log cannot be read (asked again next time).
    std::expected<std::vector<WorkspaceEvent>, std::string> localAttachmentEvents() const;
    // After a write through the dispatcher: the log now ends with `events`.
    void noteAppended(const std::vector<WorkspaceEvent>& events);
    // Whether the dispatcher writes a log file.
    bool hasProjectLog() const { return hasProjectLog_; }
    const std::shared_ptr<AttachmentBlobStoring>& attachmentBlobStore() const { return attachmentBlobStore_; }
    void setAttachmentBlobStore(std::shared_ptr<AttachmentBlobStoring> store) { attachmentBlobStore_ = std::move(store); }

private:
    WorkspaceProjectSession(WorkspaceDispatcher dispatcher, bool hasProjectLog,
                            std::shared_ptr<AttachmentBlobStoring> attachmentBlobStore)
        : dispatcher_(std::move(dispatcher)),
          hasProjectLog_(hasProjectLog),
          attachmentBlobStore_(std::move(attachmentBlobStore)) {}

    WorkspaceDispatcher dispatcher_;
    bool hasProjectLog_ = false;
    std::shared_ptr<AttachmentBlobStoring> attachmentBlobStore_;
    // What `localAttachmentEvents` answers once the log has been read.
    mutable std::optional<std::vector<WorkspaceEvent>> attachmentEvents_;
};

}  // namespace dovede
