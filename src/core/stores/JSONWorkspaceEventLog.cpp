#include "core/stores/JSONWorkspaceEventLog.hpp"

#include <optional>
#include <string_view>
#include <system_error>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/WorkspaceEventJson.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/stores/AgentReplayFailureText.hpp"
#include "core/stores/WorkspaceEventLogEnvelope.hpp"
#include "core/stores/WorkspaceEventLogEnvelopeJson.hpp"
#include "core/stores/WorkspaceEventLogReading.hpp"
#include "core/stores/WorkspaceEventLogV1EnvelopeJson.hpp"
#include "core/stores/WorkspaceEventLogV1Migration.hpp"
#include "core/support/PlatformAtomicReplace.hpp"
#include "core/support/PlatformFileError.hpp"
#include "core/support/PlatformFileRead.hpp"

namespace dovede {
namespace {

namespace fs = std::filesystem;
using json::Json;

std::string failureText(const std::string& action, const fs::path& path, int code) {
    return PlatformFileError::fromErrno(code, action, path.string()).description;
}

std::string decodingText(const json::DecodingError& error) { return error.message(); }

// The file is written one event at a time: each event's text is the same wherever it
// stands in the list, so the text of a stored history can be kept and extended.
constexpr std::string_view elementSeparator = ",\n    ";

void appendEventText(std::string& out, const WorkspaceEvent& event) {
    json::serializeAppending(out, json::encode(event),
                             json::WriteOptions{.pretty = true, .escapeSlashes = true, .depth = 2});
}

void appendEventsText(std::string& out, const std::vector<WorkspaceEvent>& events) {
    for (const auto& event : events) {
        if (!out.empty()) out += elementSeparator;
        appendEventText(out, event);
    }
}

// The whole file around the events' text (the stored events' text followed by the new
// events' text), as the writer lays out {"events": [...], "schemaVersion": v}.
std::string assembleFile(std::string_view storedText, std::string_view newText, std::int64_t schemaVersion) {
    const std::string version = std::to_string(schemaVersion);
    std::string out;
    out.reserve(storedText.size() + elementSeparator.size() + newText.size() + 64);
    if (storedText.empty() && newText.empty()) {
        out += "{\n  \"events\" : [],\n  \"schemaVersion\" : ";
    } else {
        out += "{\n  \"events\" : [\n    ";
        out += storedText;
        if (!storedText.empty() && !newText.empty()) out += elementSeparator;
        out += newText;
        out += "\n  ],\n  \"schemaVersion\" : ";
    }
    out += version;
    out += "\n}";
    return out;
}

// The events' text of a file laid out exactly as `assembleFile` lays out that version;
// none for a file written any other way.
std::optional<std::string> storedEventsText(std::string text, std::int64_t schemaVersion) {
    const std::string version = std::to_string(schemaVersion);
    if (text == "{\n  \"events\" : [],\n  \"schemaVersion\" : " + version + "\n}") return std::string();
    const std::string_view head = "{\n  \"events\" : [\n    ";
    const std::string tail = "\n  ],\n  \"schemaVersion\" : " + version + "\n}";
    if (text.size() < head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail)) return std::nullopt;
    text.erase(text.size() - tail.size());
    text.erase(0, head.size());
    return text;
}

}  // namespace

struct JSONWorkspaceEventLog::AppendCache {
    bool valid = false;
    // The history last written, its events' text, and the state of the agent replay check
    // after it.
    std::vector<WorkspaceEvent> history;
    std::string eventsText;
    WorkspaceSnapshot checkedState;
};

JSONWorkspaceEventLog::JSONWorkspaceEventLog(std::filesystem::path url)
    : url_(std::move(url)), cache_(std::make_shared<AppendCache>()) {}

std::string JSONWorkspaceEventLog::fileText(const std::vector<WorkspaceEvent>& events) {
    std::string eventsText;
    appendEventsText(eventsText, events);
    return assembleFile(eventsText, {}, WorkspaceEventLogEnvelope::schemaVersionFor(events));
}

std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> JSONWorkspaceEventLog::loadEvents() const {
    std::error_code statusError;
    // The entry itself, not what a link at the path points to: a link is refused by the
    // reader, never taken for a missing log.
    const auto status = fs::symlink_status(url_, statusError);
    if (status.type() == fs::file_type::not_found) {
        // Nothing stored yet: the first append writes its events alone.
        *cache_ = AppendCache{.valid = true, .history = {}, .eventsText = {}, .checkedState = WorkspaceSnapshot::empty()};
        return std::vector<WorkspaceEvent>{};
    }

    // The version is read first but tested only after the whole document has been read
    // as the current form, so a file of unknown version whose events cannot be read is
    // corrupt rather than unsupported.
    auto envelope = WorkspaceEventLogReading::decodeCurrentFile(url_);
    if (!envelope) return std::unexpected(WorkspaceEventLogError::corruptFile(envelope.error()));

    const std::int64_t version = envelope->schemaVersion;
    if (version >= 2 && version <= WorkspaceEventLogEnvelope::currentSchemaVersion) {
        auto checked = AgentTaskReplay::replayed(envelope->events, WorkspaceSnapshot::empty());
        if (!checked) return std::unexpected(WorkspaceEventLogError::corruptFile(agentReplayFailureText(checked.error())));
        rememberLoaded(envelope->events, std::move(*checked), version);
        return std::move(envelope->events);
    }
    if (version == 1) {
        auto bytes = PlatformFileRead::readAll(url_);
        if (!bytes) return std::unexpected(WorkspaceEventLogError::corruptFile(bytes.error().description));
        auto legacy = json::decodeText<WorkspaceEventLogV1Envelope>(*bytes);
        if (!legacy) return std::unexpected(WorkspaceEventLogError::corruptFile(decodingText(legacy.error())));
        return WorkspaceEventLogV1Migration::migrate(envelope->events, legacy->events);
    }
    return std::unexpected(WorkspaceEventLogError::unsupportedSchemaVersion(version));
}

void JSONWorkspaceEventLog::rememberLoaded(const std::vector<WorkspaceEvent>& events, WorkspaceSnapshot checkedState,
                                           std::int64_t schemaVersion) const {
    // A file this writer wrote holds each event's text as the writer makes it, so the text
    // read is the text an append would make; any other layout is rewritten whole.
    AppendCache& cache = *cache_;
    cache.valid = false;
    auto bytes = PlatformFileRead::readAll(url_);
    if (!bytes) return;
    auto eventsText = storedEventsText(std::move(*bytes), schemaVersion);
    if (!eventsText) return;
    cache.history = events;
    cache.eventsText = std::move(*eventsText);
    cache.checkedState = std::move(checkedState);
    cache.valid = true;
}

bool JSONWorkspaceEventLog::continuesFrom(const std::vector<WorkspaceEvent>& history) const {
    return cache_->valid && cache_->history == history;
}

std::expected<void, WorkspaceEventLogError> JSONWorkspaceEventLog::append(const std::vector<WorkspaceEvent>& events,
                                                                          const std::vector<WorkspaceEvent>& to) {
    if (events.empty()) return {};

    std::error_code folderError;
    const fs::path folder = url_.parent_path();
    if (!folder.empty()) fs::create_directories(folder, folderError);
    if (folderError) {
        return std::unexpected(
            WorkspaceEventLogError::writeFailed(failureText("create the folder", folder, folderError.value())));
    }

    // The caller's history is the one written last: check and encode only the new events.
    // Otherwise check and encode the whole history, as on the first append.
    AppendCache& cache = *cache_;
    const bool continues = continuesFrom(to);
    std::vector<WorkspaceEvent> history;
    std::string eventsText;  // of the new events when continuing, else of the whole history
    if (continues) {
        if (auto replay = AgentTaskReplay::validate(events, cache.checkedState); !replay) {
            return std::unexpected(WorkspaceEventLogError::writeFailed(agentReplayFailureText(replay.error())));
        }
        appendEventsText(eventsText, events);
    } else {
        history.reserve(to.size() + events.size());
        history.insert(history.end(), to.begin(), to.end());
        history.insert(history.end(), events.begin(), events.end());
        if (auto replay = AgentTaskReplay::validate(history, WorkspaceSnapshot::empty()); !replay) {
            return std::unexpected(WorkspaceEventLogError::writeFailed(agentReplayFailureText(replay.error())));
        }
        appendEventsText(eventsText, history);
    }

    const std::int64_t version = continues ? WorkspaceEventLogEnvelope::schemaVersionFor(cache.history, events)
                                           : WorkspaceEventLogEnvelope::schemaVersionFor(history);
    const std::string_view storedText = continues ? std::string_view(cache.eventsText) : std::string_view();
    if (auto written = PlatformAtomicReplace::write(assembleFile(storedText, eventsText, version), url_); !written) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(written.error().description));
    }

    // Only a written history is remembered.
    if (continues) {
        cache.history.insert(cache.history.end(), events.begin(), events.end());
    } else {
        cache.history = std::move(history);
        cache.checkedState = WorkspaceSnapshot::empty();
    }
    WorkspaceReducer::Replayer replayer(std::move(cache.checkedState), false);
    for (const auto& event : continues ? events : cache.history) replayer.apply(event);
    cache.checkedState = std::move(replayer).take();
    if (continues) {
        if (!cache.eventsText.empty() && !eventsText.empty()) cache.eventsText += elementSeparator;
        cache.eventsText += eventsText;
    } else {
        cache.eventsText = std::move(eventsText);
    }
    cache.valid = true;
    return {};
}

}  // namespace dovede
