#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>
#include <system_error>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/eventlog/AgentReplayFailureText.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelopeJson.hpp"
#include "core/storage/eventlog/WorkspaceEventLogFile.hpp"
#include "core/storage/eventlog/WorkspaceEventLogReading.hpp"
#include "core/storage/eventlog/WorkspaceEventLogV1Migration.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/files/PosixFileOperations.hpp"

namespace dovede {
namespace {

namespace fs = std::filesystem;
using json::Json;

// The file is written one event at a time, laid out as the JSON writer lays out
// {"events": [...], "schemaVersion": v} with sorted keys: each event's text is the same
// wherever it stands in the list, and the version follows the events, so the document
// ends in a closing that an append replaces with its events and a new closing.
constexpr std::string_view opening = "{\n  \"events\" : [\n    ";
constexpr std::string_view elementSeparator = ",\n    ";

std::string closing(std::int64_t schemaVersion) {
    return "\n  ],\n  \"schemaVersion\" : " + std::to_string(schemaVersion) + "\n}";
}

std::string emptyFile(std::int64_t schemaVersion) {
    return "{\n  \"events\" : [],\n  \"schemaVersion\" : " + std::to_string(schemaVersion) + "\n}";
}

void appendEventText(std::string& out, const WorkspaceEvent& event) {
    json::serializeAppending(out, json::encode(event),
                             json::WriteOptions{.pretty = true, .escapeSlashes = true, .depth = 2});
}

// The events' text, each preceded by the separator.
void appendSeparatedEvents(std::string& out, const std::vector<WorkspaceEvent>& events) {
    for (const auto& event : events) {
        out += elementSeparator;
        appendEventText(out, event);
    }
}

// The whole file for `stored` followed by `added`.
std::string wholeFile(const std::vector<WorkspaceEvent>& stored, const std::vector<WorkspaceEvent>& added,
                      std::int64_t schemaVersion) {
    if (stored.empty() && added.empty()) return emptyFile(schemaVersion);
    std::string out(opening);
    bool first = true;
    for (const auto* events : {&stored, &added}) {
        for (const auto& event : *events) {
            if (!first) out += elementSeparator;
            first = false;
            appendEventText(out, event);
        }
    }
    out += closing(schemaVersion);
    return out;
}

WorkspaceEventLogError writeFailure(const PlatformFileError& error) {
    return WorkspaceEventLogError::writeFailed(error.description);
}

}  // namespace

JSONWorkspaceEventLog::JSONWorkspaceEventLog(std::filesystem::path url, std::shared_ptr<FileOperations> files)
    : url_(std::move(url)),
      files_(files ? std::move(files) : PosixFileOperations::shared()),
      written_(std::make_shared<std::optional<Written>>()) {}

JSONWorkspaceEventLog JSONWorkspaceEventLog::reader(std::filesystem::path url) {
    JSONWorkspaceEventLog log(std::move(url));
    log.readsOnly_ = true;
    return log;
}

std::string JSONWorkspaceEventLog::fileText(const std::vector<WorkspaceEvent>& events) {
    return wholeFile(events, {}, WorkspaceEventLogEnvelope::schemaVersionFor(events));
}

std::expected<void, WorkspaceEventLogError> JSONWorkspaceEventLog::rollBackInterruptedAppend() const {
    auto rolledBack = WorkspaceEventLogFile::rollBack(*files_, url_);
    if (!rolledBack) return std::unexpected(writeFailure(rolledBack.error()));
    if (*rolledBack) written_->reset();
    return {};
}

std::expected<JSONWorkspaceEventLog::Read, WorkspaceEventLogError> JSONWorkspaceEventLog::read() const {
    written_->reset();
    if (readsOnly_) {
        // A journal beside the file is left to the data folder's writer.
    } else if (auto rolledBack = WorkspaceEventLogFile::rollBack(*files_, url_); !rolledBack) {
        return std::unexpected(WorkspaceEventLogError::corruptFile(rolledBack.error().description));
    }

    std::error_code statusError;
    // The entry itself, not what a link at the path points to: a link is refused by the
    // reader, never taken for a missing log.
    const auto status = fs::symlink_status(url_, statusError);
    if (status.type() == fs::file_type::not_found) {
        // Nothing stored yet: the first append writes its events alone.
        *written_ = Written{.fileVersion = 0, .historyVersion = WorkspaceEventLogEnvelope::schemaVersionFor({})};
        return Read{};
    }

    // The version is read first but tested only after the whole document has been read
    // as the current form, so a file of unknown version whose events cannot be read is
    // corrupt rather than unsupported.
    auto envelope = WorkspaceEventLogReading::decodeCurrentFile(url_);
    if (!envelope) return std::unexpected(WorkspaceEventLogError::corruptFile(envelope.error()));

    const std::int64_t version = envelope->schemaVersion;
    if (version >= 2 && version <= WorkspaceEventLogEnvelope::currentSchemaVersion) {
        return Read{std::move(envelope->events), version};
    }
    if (version == 1) {
        // Read again an event at a time in the old vocabulary, for the blockers it kept
        // inside its events: never the whole document, nor a second list of its events.
        auto implied = WorkspaceEventLogReading::decodeVersion1BlockersFile(url_);
        if (!implied) return std::unexpected(WorkspaceEventLogError::corruptFile(implied.error()));
        return Read{WorkspaceEventLogV1Migration::withImpliedBlockers(std::move(envelope->events), std::move(*implied)),
                    std::nullopt};
    }
    return std::unexpected(WorkspaceEventLogError::unsupportedSchemaVersion(version));
}

std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> JSONWorkspaceEventLog::loadEvents() const {
    auto read = this->read();
    if (!read) return std::unexpected(read.error());
    if (read->checkedVersion) {
        if (auto checked = AgentTaskReplay::validate(read->events, WorkspaceSnapshot::empty()); !checked) {
            return std::unexpected(WorkspaceEventLogError::corruptFile(agentReplayFailureText(checked.error())));
        }
        rememberLoaded(read->events, *read->checkedVersion);
    }
    return std::move(read->events);
}

std::expected<WorkspaceSnapshot, WorkspaceEventLogError> JSONWorkspaceEventLog::loadSnapshot() const {
    auto read = this->read();
    if (!read) return std::unexpected(read.error());
    if (!read->checkedVersion) return WorkspaceReducer::replay(std::move(read->events));
    auto snapshot = AgentTaskReplay::replayedHistory(std::move(read->events));
    if (!snapshot) return std::unexpected(WorkspaceEventLogError::corruptFile(agentReplayFailureText(snapshot.error())));
    rememberLoaded(snapshot->eventHistory, *read->checkedVersion);
    return std::move(*snapshot);
}

void JSONWorkspaceEventLog::rememberLoaded(const std::vector<WorkspaceEvent>& events, std::int64_t fileVersion) const {
    // A file this writer wrote holds each event's text as the writer makes it, so its
    // closing is where an append continues it; any other layout is rewritten whole. Only
    // the two ends of the file are read to tell.
    const std::string empty = emptyFile(fileVersion);
    const std::string close = closing(fileVersion);
    auto ends = WorkspaceEventLogFile::readEnds(*files_, url_, std::max(opening.size(), empty.size()), close.size());
    if (!ends) return;
    const bool laidOut = events.empty() ? ends->length == empty.size() && ends->head == empty
                                        : ends->length > opening.size() + close.size() &&
                                              ends->head.starts_with(opening) && ends->tail == close;
    if (!laidOut) return;
    *written_ = Written{
        .eventCount = events.size(),
        .first = events.empty() ? std::nullopt : std::optional(EventMark::of(events.front())),
        .last = events.empty() ? std::nullopt : std::optional(EventMark::of(events.back())),
        .fileLength = ends->length,
        .fileVersion = fileVersion,
        .historyVersion = WorkspaceEventLogEnvelope::schemaVersionFor(events),
    };
}

JSONWorkspaceEventLog::EventMark JSONWorkspaceEventLog::EventMark::of(const WorkspaceEvent& event) {
    return {event.id(), std::hash<WorkspaceEvent>{}(event)};
}

bool JSONWorkspaceEventLog::EventMark::marks(const WorkspaceEvent& event) const {
    return event.id() == id && std::hash<WorkspaceEvent>{}(event) == hash;
}

bool JSONWorkspaceEventLog::continuesFrom(const std::vector<WorkspaceEvent>& history) const {
    const auto& written = *written_;
    if (!written || written->eventCount != history.size()) return false;
    return history.empty() || (written->first->marks(history.front()) && written->last->marks(history.back()));
}

std::expected<void, WorkspaceEventLogError> JSONWorkspaceEventLog::append(const std::vector<WorkspaceEvent>& events,
                                                                          const std::vector<WorkspaceEvent>& to) {
    if (events.empty()) return {};
    // Without the history's snapshot the whole history is replayed to check the new events.
    auto state = AgentTaskReplay::replayed(to, WorkspaceSnapshot::empty());
    if (!state) return std::unexpected(WorkspaceEventLogError::writeFailed(agentReplayFailureText(state.error())));
    if (auto replay = AgentTaskReplay::validate(events, *state); !replay) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(agentReplayFailureText(replay.error())));
    }
    return write(events, to);
}

std::expected<void, WorkspaceEventLogError> JSONWorkspaceEventLog::appendAfter(const std::vector<WorkspaceEvent>& events,
                                                                               const WorkspaceSnapshot& against) {
    if (events.empty()) return {};
    if (auto replay = AgentTaskReplay::validate(events, against); !replay) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(agentReplayFailureText(replay.error())));
    }
    return write(events, against.eventHistory);
}

std::expected<void, WorkspaceEventLogError> JSONWorkspaceEventLog::appendChecked(const std::vector<WorkspaceEvent>& events,
                                                                                 const WorkspaceSnapshot& against) {
    if (events.empty()) return {};
    return write(events, against.eventHistory);
}

std::expected<void, WorkspaceEventLogError> JSONWorkspaceEventLog::write(const std::vector<WorkspaceEvent>& events,
                                                                         const std::vector<WorkspaceEvent>& to) {
    if (readsOnly_) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(
            PlatformFileError::refused(EACCES, "write", url_.string(), "it was opened for reading only").description));
    }
    const fs::path folder = url_.parent_path();
    if (!folder.empty()) {
        if (auto made = PlatformFiles::createFolder(folder); !made) {
            return std::unexpected(WorkspaceEventLogError::writeFailed(made.error().description));
        }
    }
    // An append cut short earlier is undone first, so that its journal is never replaced
    // by this one's and the file is what this instance last wrote.
    if (auto rolledBack = rollBackInterruptedAppend(); !rolledBack) return rolledBack;

    auto& written = *written_;
    const bool continues = continuesFrom(to);
    const std::int64_t version = continues ? WorkspaceEventLogEnvelope::schemaVersionAfter(written->historyVersion, events)
                                           : WorkspaceEventLogEnvelope::schemaVersionFor(to, events);

    // In place: only when the file stays in its version; a higher one is written whole.
    if (continues && written->eventCount > 0 && version == written->fileVersion) {
        const std::string oldClosing = closing(version);
        std::string newTail;
        appendSeparatedEvents(newTail, events);
        newTail += oldClosing;
        auto replaced = WorkspaceEventLogFile::replaceTail(*files_, url_, written->fileLength, oldClosing, newTail);
        if (!replaced) return std::unexpected(writeFailure(replaced.error()));
        if (*replaced == WorkspaceEventLogFile::TailReplacement::replaced) {
            written->eventCount += events.size();
            written->last = EventMark::of(events.back());
            written->fileLength += newTail.size() - oldClosing.size();
            written->historyVersion = version;
            return {};
        }
        // The file is not the one last read or written: the caller's history is written whole.
    }

    const std::string text = wholeFile(to, events, version);
    if (auto replaced = WorkspaceEventLogFile::replaceWhole(*files_, url_, text); !replaced) {
        return std::unexpected(writeFailure(replaced.error()));
    }
    written = Written{
        .eventCount = to.size() + events.size(),
        .first = EventMark::of(to.empty() ? events.front() : to.front()),
        .last = EventMark::of(events.back()),
        .fileLength = text.size(),
        .fileVersion = version,
        .historyVersion = version,
    };
    return {};
}

}  // namespace dovede
