#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class SharedProjectEventCacheWriter;

// The local files the shared sync client reads and writes: the account's folders, the
// open project's log, the shared caches and the local attachments. Main thread only.
class SharedSyncFilesStoring {
public:
    virtual ~SharedSyncFilesStoring() = default;

    // The account's folders; none before an account is loaded.
    virtual const std::optional<WorkspaceRuntimePaths>& runtimePaths() const = 0;
    virtual bool hasProjectLog() const = 0;
    // The events of the active project's log.
    virtual std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> projectLogEvents() const = 0;
    virtual bool hasSharedCacheStore() const = 0;
    virtual SharedProjectEventCacheWriter& sharedEventCacheWriter() = 0;
    virtual std::expected<std::vector<WorkspaceEvent>, std::string> localAttachmentEvents() const = 0;
    virtual void garbageCollectLocalAttachmentBlobs(bool reportFailures) = 0;
};

}  // namespace dovede
