#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/storage/eventlog/WorkspaceEventLogging.hpp"
#include "core/support/files/FileOperations.hpp"

namespace dovede {

struct WorkspaceSnapshot;

// A project's event log kept as one JSON file ("workspace-events.json"): the whole
// history and the version of the file's form, pretty-printed with sorted keys, dates as
// ISO 8601 text in whole seconds. Every load reads the file afresh. Where the file lies is
// its owner's decision.
//
// An append that continues the history this instance last read or wrote, in the same
// version, writes only its new events: it replaces the document's closing with them and a
// new closing, under a rollback journal (see WorkspaceEventLogFile), so the file comes out
// exactly as a whole rewrite would write it. Any other append (another history, a file
// laid out otherwise or changed since, a history that needs a higher version) rewrites the
// file whole through a temporary file renamed into place. Either way a crash leaves the log
// before or after the append, never torn. Open a project's log once and both read and
// write through that instance.
class JSONWorkspaceEventLog final : public WorkspaceEventLogging {
public:
    // Touches no file. `files` are the file system calls it makes, replaced by tests.
    // Rolling a journal back is a write, as is every append: open a log this way only
    // while holding its data folder's lock (DataFolderLock; the store's repository holds
    // it), or when the file is in no data folder another process may be writing.
    explicit JSONWorkspaceEventLog(std::filesystem::path url, std::shared_ptr<FileOperations> files = nullptr);

    // A log that only reads, for a program that does not hold the data folder: the file is
    // read as it stands, a journal beside it is left to the folder's writer, and every
    // append fails. A read while the writer appends may fail as unreadable; it never
    // changes the file.
    static JSONWorkspaceEventLog reader(std::filesystem::path url);

    const std::filesystem::path& url() const { return url_; }

    // No file: an empty list, and nothing is created. Versions 2 to 7 are read as they
    // are, after their agent task changes are proven to replay; version 1 is converted
    // (and written back only by the next append that adds events). The file is changed
    // only to roll back an append that was cut short, as its journal says.
    std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> loadEvents() const override;
    // The same read, with the check of the agent task changes and the replay made in one
    // pass, the events moved into the snapshot's history.
    std::expected<WorkspaceSnapshot, WorkspaceEventLogError> loadSnapshot() const override;

    // Writes `to` followed by `events`, in the lowest version that holds them, after
    // proving that the agent task changes of the whole history replay. A failure leaves
    // the file as it was.
    std::expected<void, WorkspaceEventLogError> append(const std::vector<WorkspaceEvent>& events,
                                                       const std::vector<WorkspaceEvent>& to) override;
    // The same, proving the new events' agent task changes against the snapshot of the
    // history instead of replaying it.
    std::expected<void, WorkspaceEventLogError> appendAfter(const std::vector<WorkspaceEvent>& events,
                                                            const WorkspaceSnapshot& against) override;
    // The same for events the caller has just proven against the snapshot: written
    // without checking them again.
    std::expected<void, WorkspaceEventLogError> appendChecked(const std::vector<WorkspaceEvent>& events,
                                                              const WorkspaceSnapshot& against) override;

    // Whether an append after `history` writes only its new events (when its version
    // stays): true when `history` is what this instance last loaded from a file of this
    // writer's layout or last wrote. Histories only grow by appends and every event has
    // its own identifier, so a history of the same length whose first and last events
    // have the same identifiers and hashes is taken to be that one.
    bool continuesFrom(const std::vector<WorkspaceEvent>& history) const;

    // The file's text for a history: what `append` writes.
    static std::string fileText(const std::vector<WorkspaceEvent>& events);

    // Logs are equal when they are the same file.
    friend bool operator==(const JSONWorkspaceEventLog& a, const JSONWorkspaceEventLog& b) { return a.url_ == b.url_; }

private:
    // What this instance knows of the file it last read or wrote: enough to tell whether a
    // history continues it and where its closing starts, without keeping the history.
    // An event known by its identifier and its hash rather than a copy: a task created
    // with a long summary is not held again beside the history.
    struct EventMark {
        WorkspaceEventID id;
        std::size_t hash = 0;
        static EventMark of(const WorkspaceEvent& event);
        bool marks(const WorkspaceEvent& event) const;
    };
    struct Written {
        std::size_t eventCount = 0;
        std::optional<EventMark> first;
        std::optional<EventMark> last;
        std::uint64_t fileLength = 0;
        // The version the file states, and the lowest one its history needs (lower when an
        // older writer wrote it).
        std::int64_t fileVersion = 0;
        std::int64_t historyVersion = 0;
    };

    std::expected<void, WorkspaceEventLogError> write(const std::vector<WorkspaceEvent>& events,
                                                      const std::vector<WorkspaceEvent>& to);
    // The file's history, read as it is: `checkedVersion` is the file's version when the
    // events still need the agent task check (a current file), none when there is no file
    // or it was converted from version 1.
    struct Read {
        std::vector<WorkspaceEvent> events;
        std::optional<std::int64_t> checkedVersion;
    };
    std::expected<Read, WorkspaceEventLogError> read() const;
    void rememberLoaded(const std::vector<WorkspaceEvent>& events, std::int64_t fileVersion) const;
    std::expected<void, WorkspaceEventLogError> rollBackInterruptedAppend() const;

    std::filesystem::path url_;
    std::shared_ptr<FileOperations> files_;
    // Shared by copies of the log; none when the file must be written whole.
    std::shared_ptr<std::optional<Written>> written_;
    bool readsOnly_ = false;
};

}  // namespace dovede
