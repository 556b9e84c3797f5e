#pragma once

#include <expected>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stores/WorkspaceEventLogError.hpp"
#include "core/stores/WorkspaceEventLogging.hpp"

namespace dovede {

struct WorkspaceEvent;
struct WorkspaceSnapshot;

// A project's event log kept as one JSON file ("workspace-events.json"): the whole
// history and the version of the file's form, pretty-printed with sorted keys, dates as
// ISO 8601 text in whole seconds. Every load reads the file afresh; every append rewrites
// it whole through a temporary file beside it, so a reader sees the old file or the new
// one, never a mix. Where the file lies is its owner's decision.
//
// The instance that loaded or last appended a history remembers it: an append that
// continues it checks and encodes only the new events. Open a project's log once and
// both read and write through that instance.
class JSONWorkspaceEventLog final : public WorkspaceEventLogging {
public:
    // Touches no file.
    explicit JSONWorkspaceEventLog(std::filesystem::path url);

    const std::filesystem::path& url() const { return url_; }

    // No file: an empty list, and nothing is created. Versions 2 to 7 are read as they
    // are, after their agent task changes are proven to replay; version 1 is converted
    // (and written back only by the next append that adds events). Never modifies the
    // file.
    std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> loadEvents() const override;

    // Rewrites the file with `to` followed by `events`, in the lowest version that holds
    // them, after proving that the agent task changes of the whole history replay. A
    // failure leaves the file as it was.
    std::expected<void, WorkspaceEventLogError> append(const std::vector<WorkspaceEvent>& events,
                                                       const std::vector<WorkspaceEvent>& to) override;

    // Whether an append after `history` checks and encodes only its new events: true when
    // `history` is what this instance last loaded from a file of this writer's layout or
    // last wrote.
    bool continuesFrom(const std::vector<WorkspaceEvent>& history) const;

    // The file's text for a history: what `append` writes.
    static std::string fileText(const std::vector<WorkspaceEvent>& events);

    // Logs are equal when they are the same file.
    friend bool operator==(const JSONWorkspaceEventLog& a, const JSONWorkspaceEventLog& b) { return a.url_ == b.url_; }

private:
    // What the last successful append wrote, kept so that the next append of the same
    // history (the store's usual case) encodes and checks only the new events. Shared by
    // copies of the log; it changes nothing about what is written.
    struct AppendCache;

    void rememberLoaded(const std::vector<WorkspaceEvent>& events, WorkspaceSnapshot checkedState,
                        std::int64_t schemaVersion) const;

    std::filesystem::path url_;
    std::shared_ptr<AppendCache> cache_;
};

}  // namespace dovede
