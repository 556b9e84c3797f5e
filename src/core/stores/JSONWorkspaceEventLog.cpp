#include "core/stores/JSONWorkspaceEventLog.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/WorkspaceEventJson.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/reducers/AgentTaskReplay.hpp"
#include "core/stores/AgentReplayFailureText.hpp"
#include "core/stores/WorkspaceEventLogEnvelope.hpp"
#include "core/stores/WorkspaceEventLogEnvelopeJson.hpp"
#include "core/stores/WorkspaceEventLogV1EnvelopeJson.hpp"
#include "core/stores/WorkspaceEventLogV1Migration.hpp"

namespace dovede {
namespace {

namespace fs = std::filesystem;
using json::Json;

// The only key read before the version is known; every other key is ignored.
struct WorkspaceEventLogMetadata {
    std::int64_t schemaVersion = 0;
};

std::string failureText(std::string_view action, const fs::path& path, const std::error_code& error) {
    return std::string(action) + " \"" + path.string() + "\": " + error.message() + ".";
}

std::expected<std::string, std::string> readWholeFile(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::unexpected(failureText("Could not open", path, std::error_code(errno, std::generic_category())));
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    if (stream.bad()) return std::unexpected(failureText("Could not read", path, std::error_code(EIO, std::generic_category())));
    return std::move(buffer).str();
}

std::string decodingText(const json::DecodingError& error) { return error.message(); }

// Writes the bytes to "." + name + ".tmp" beside the target (itself written whole and
// flushed to disk before it gets that name), then renames it over the target. A failure
// leaves the target as it was; a temporary file left behind is overwritten next time.
std::expected<void, std::string> replaceFile(const std::string& bytes, const fs::path& target) {
    const fs::path folder = target.parent_path();
    std::string temporaryName(1, '.');
    temporaryName += target.filename().string();
    temporaryName += ".tmp";
    const fs::path temporary = folder / temporaryName;
    std::string pattern = temporary.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return std::unexpected(failureText("Could not write", temporary, std::error_code(errno, std::generic_category())));
    const fs::path auxiliary = pattern;
    auto fail = [&](std::string_view action, const fs::path& path) {
        const std::error_code error(errno, std::generic_category());
        ::close(fd);
        std::error_code ignored;
        fs::remove(auxiliary, ignored);
        return std::unexpected(failureText(action, path, error));
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("Could not write", temporary);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return fail("Could not write", temporary);
    if (::close(fd) != 0) {
        const std::error_code error(errno, std::generic_category());
        std::error_code ignored;
        fs::remove(auxiliary, ignored);
        return std::unexpected(failureText("Could not write", temporary, error));
    }
    std::error_code error;
    fs::rename(auxiliary, temporary, error);
    if (error) {
        std::error_code ignored;
        fs::remove(auxiliary, ignored);
        return std::unexpected(failureText("Could not write", temporary, error));
    }
    fs::rename(temporary, target, error);
    if (error) return std::unexpected(failureText("Could not replace", target, error));
    return {};
}

}  // namespace

std::string JSONWorkspaceEventLog::fileText(const std::vector<WorkspaceEvent>& events) {
    const WorkspaceEventLogEnvelope envelope{WorkspaceEventLogEnvelope::schemaVersionFor(events), events};
    return json::serialize(json::encode(envelope), json::WriteOptions{.pretty = true, .escapeSlashes = true});
}

std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> JSONWorkspaceEventLog::loadEvents() const {
    std::error_code statusError;
    const auto status = fs::status(url_, statusError);
    if (status.type() == fs::file_type::not_found) return std::vector<WorkspaceEvent>{};

    auto bytes = readWholeFile(url_);
    if (!bytes) return std::unexpected(WorkspaceEventLogError::corruptFile(bytes.error()));
    auto document = json::parse(*bytes);
    if (!document) return std::unexpected(WorkspaceEventLogError::corruptFile(decodingText(document.error())));

    // The version is read first but tested only after the whole document has been read
    // as the current form, so a file of unknown version whose events cannot be read is
    // corrupt rather than unsupported.
    WorkspaceEventLogMetadata metadata;
    try {
        json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
        metadata.schemaVersion = json::readRequired<std::int64_t>(json::expectObject(*document), "schemaVersion");
    } catch (json::DecodingError& error) {
        return std::unexpected(WorkspaceEventLogError::corruptFile(decodingText(error)));
    }
    auto envelope = json::decode<WorkspaceEventLogEnvelope>(*document);
    if (!envelope) return std::unexpected(WorkspaceEventLogError::corruptFile(decodingText(envelope.error())));

    const std::int64_t version = metadata.schemaVersion;
    if (version >= 2 && version <= WorkspaceEventLogEnvelope::currentSchemaVersion) {
        if (auto replay = AgentTaskReplay::validate(envelope->events, WorkspaceSnapshot::empty()); !replay) {
            return std::unexpected(WorkspaceEventLogError::corruptFile(agentReplayFailureText(replay.error())));
        }
        return std::move(envelope->events);
    }
    if (version == 1) {
        auto legacy = json::decode<WorkspaceEventLogV1Envelope>(*document);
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
            WorkspaceEventLogError::writeFailed(failureText("Could not create the folder", folder, folderError)));
    }

    std::vector<WorkspaceEvent> history;
    history.reserve(to.size() + events.size());
    history.insert(history.end(), to.begin(), to.end());
    history.insert(history.end(), events.begin(), events.end());
    if (auto replay = AgentTaskReplay::validate(history, WorkspaceSnapshot::empty()); !replay) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(agentReplayFailureText(replay.error())));
    }

    if (auto written = replaceFile(fileText(history), url_); !written) {
        return std::unexpected(WorkspaceEventLogError::writeFailed(written.error()));
    }
    return {};
}

}  // namespace dovede
