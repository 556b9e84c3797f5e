#include "core/stores/JSONWorkspaceEventLog.hpp"

#include <system_error>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/WorkspaceEventJson.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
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

}  // namespace

std::string JSONWorkspaceEventLog::fileText(const std::vector<WorkspaceEvent>& events) {
    const WorkspaceEventLogEnvelope envelope{WorkspaceEventLogEnvelope::schemaVersionFor(events), events};
    return json::serialize(json::encode(envelope), json::WriteOptions{.pretty = true, .escapeSlashes = true});
}

std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> JSONWorkspaceEventLog::loadEvents() const {
    std::error_code statusError;
    const auto status = fs::status(url_, statusError);
    if (status.type() == fs::file_type::not_found) return std::vector<WorkspaceEvent>{};

    auto bytes = PlatformFileRead::readAll(url_);
    if (!bytes) return std::unexpected(WorkspaceEventLogError::corruptFile(bytes.error().description));
    // The version is read first but tested only after the whole document has been read
    // as the current form, so a file of unknown version whose events cannot be read is
    // corrupt rather than unsupported.
    auto envelope = WorkspaceEventLogReading::decodeCurrent(*bytes);
    if (!envelope) return std::unexpected(WorkspaceEventLogError::corruptFile(decodingText(envelope.error())));

    const std::int64_t version = envelope->schemaVersion;
    if (version >= 2 && version <= WorkspaceEventLogEnvelope::currentSchemaVersion) {
        if (auto replay = AgentTaskReplay::validate(envelope->events, WorkspaceSnapshot::empty()); !replay) {
            return std::unexpected(WorkspaceEventLogError::corruptFile(agentReplayFailureText(replay.error())));
        }
        return std::move(envelope->events);
    }
    if (version == 1) {
        auto legacy = json::decodeText<WorkspaceEventLogV1Envelope>(*bytes);
        if (!legacy) return std::unexpected(WorkspaceEventLogError::corruptFile(decodingText(legacy.error())));
        return WorkspaceEventLogV1Migration::migrate(envelope->events, legacy->events);
    }
    return std::unexpected(WorkspaceEventLogError::unsupportedSchemaVersion(version));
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

    std::vector<WorkspaceEvent> history;
    history.reserve(to.size() + events.size());
    history.insert(history.end(), to.begin(), to.end());
    history.insert(history.end(), events.begin(), events.end());
    if (auto replay = AgentTaskReplay::validate(history, WorkspaceSnapshot::empty()); !replay) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(agentReplayFailureText(replay.error())));
    }

    if (auto written = PlatformAtomicReplace::write(fileText(history), url_); !written) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(written.error().description));
    }
    return {};
}

}  // namespace dovede
