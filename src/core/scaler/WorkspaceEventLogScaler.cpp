/*
 * Runs the scaling of an event log from the option checks to the final report. Options and paths
 * are refused before any content is read; the source is then parsed as raw JSON and also loaded
 * through the event log reader, and both must agree on the number of events. Scaling and
 * verification happen in memory, so the disk is changed only after the replicas have passed. The
 * output is written under a temporary name, linked into place and read back to confirm its event
 * count. Each step returns an expected value, and the first error ends the run.
 */
#include "core/scaler/WorkspaceEventLogScaler.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <system_error>
#include <unordered_set>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/PlatformFileRead.hpp"

namespace dovede::WorkspaceEventLogScaler {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Error failure(Failure::Value value) { return Error{Failure{std::move(value)}}; }

Error fileSystemError(std::string_view action, const fs::path& path, int code) {
    return Error{PassedOnError{PlatformFileError::fromErrno(code, std::string(action), path.string()).description}};
}

// Writes the bytes to a private file in the output's folder and then gives it the
// output's name with a hard link, which fails when anything already has that name: the
// output appears whole or not at all, and never replaces a file.
Result<void> writeWithoutOverwriting(const std::string& bytes, const fs::path& output) {
    // The temporary file shares the output's folder because a hard link cannot cross file systems.
    // For "log.json" the pattern is ".log.json.XXXXXX"; mkstemp replaces the X characters in
    // place, so `pattern` holds the real name afterwards.
    std::string name(1, '.');
    name += output.filename().string();
    name += ".XXXXXX";
    std::string pattern = (output.parent_path() / name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return std::unexpected(fileSystemError("write", output, errno));
    const fs::path temporary = pattern;
    // Takes the error code as an argument because removing the file may change errno before the
    // message is built.
    auto discard = [&](int code) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return std::unexpected(fileSystemError("write", output, code));
    };
    std::size_t written = 0;
    // One call may write fewer bytes than asked: if 6 of 10 are taken, the next call starts at
    // offset 6 and asks for 4. An interrupted call is repeated without advancing.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved before close, which may set errno itself.
            const int code = errno;
            ::close(fd);
            return discard(code);
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file readable by its owner only, so the mode is widened here. Mode and
    // contents are settled before the link makes the file visible under its final name.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return discard(code);
    }
    if (::close(fd) != 0) return discard(errno);
    if (::link(temporary.c_str(), output.c_str()) != 0) return discard(errno);
    // Removes only the extra name; the output is a link to the same file and stays. A failure here
    // is ignored because the output is already complete.
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return {};
}

// The root directory counts as a component, so "/a/b" gives 3 and "/" gives 1.
std::size_t componentCount(const fs::path& path) {
    return static_cast<std::size_t>(std::distance(path.begin(), path.end()));
}

}  // namespace

bool operator==(const Envelope& a, const Envelope& b) {
    return a.schemaVersion == b.schemaVersion && a.events == b.events;
}

// Resolves links in the folder but leaves the last component alone, so that a link standing at the
// path itself can still be noticed by the caller. If the folder cannot be resolved, its normalised
// text is used.
fs::path resolved(const fs::path& url) {
    fs::path standard = fs::absolute(url).lexically_normal();
    // A trailing slash leaves an empty file name after normalising; the parent of "/a/b/" is
    // "/a/b", which restores the real last component.
    if (standard.filename().empty() && standard.has_parent_path()) standard = standard.parent_path();
    std::error_code error;
    fs::path folder = fs::weakly_canonical(standard.parent_path(), error);
    if (error) folder = standard.parent_path();
    return folder / standard.filename();
}

// Walks upwards from the parent folder. For "/a/b/c.json" it examines "/a/b" and "/a", then stops
// at "/" with a count of 1. A lookup that fails counts as not found.
bool isInsideRepository(const fs::path& url) {
    for (const auto& component : url) {
        if (component == ".measure") return false;
    }
    fs::path folder = url.parent_path();
    if (componentCount(folder) < 2) return false;
    while (true) {
        std::error_code error;
        if (fs::exists(folder / ".git", error) || fs::exists(folder / "CMakeLists.txt", error)) return true;
        folder = folder.parent_path();
        if (componentCount(folder) <= 1) return false;
    }
}

Result<Envelope> parseEnvelope(std::string_view bytes) {
    auto document = json::parse(bytes);
    if (!document) return std::unexpected(failure(Failure::SourceNotAnEventLog{document.error().message()}));
    if (!document->is_object()) {
        return std::unexpected(failure(Failure::SourceNotAnEventLog{"the top level is not an object."}));
    }
    auto version = document->find("schemaVersion");
    if (version == document->end() || !version->is_number_integer()) {
        return std::unexpected(failure(Failure::SourceNotAnEventLog{"no integer schemaVersion."}));
    }
    auto events = document->find("events");
    // A missing key, a value that is not an array and an array with a non-object element share one
    // message; an empty array is accepted.
    if (events == document->end() || !events->is_array() ||
        !std::all_of(events->begin(), events->end(), [](const Json& event) { return event.is_object(); })) {
        return std::unexpected(failure(Failure::SourceNotAnEventLog{"no events array."}));
    }
    Envelope envelope;
    // Tested before the conversion to a signed integer, which would turn 2^64 - 1 into -1 and
    // report the wrong version.
    if (version->is_number_unsigned() && version->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        // Beyond every signed version: certainly not one the reader passes through.
        return std::unexpected(failure(Failure::UnsupportedSchemaVersion{INT64_MAX}));
    }
    envelope.schemaVersion = version->get<std::int64_t>();
    if (envelope.schemaVersion < 2 || envelope.schemaVersion > 7) {
        return std::unexpected(failure(Failure::UnsupportedSchemaVersion{envelope.schemaVersion}));
    }
    // Moves the array out of the parsed document, which is discarded on return, instead of copying
    // every event.
    envelope.events = std::move(events->get_ref<Json::array_t&>());
    return envelope;
}

Result<Report> scale(const Options& options) {
    if (options.multiplier < 1) return std::unexpected(failure(Failure::MultiplierOutOfRange{options.multiplier}));
    if (options.respreadDays && *options.respreadDays < 1) {
        return std::unexpected(failure(Failure::RespreadDaysOutOfRange{*options.respreadDays}));
    }
    const fs::path source = resolved(options.sourceURL);
    const fs::path output = resolved(options.outputURL);

    std::error_code error;
    if (!fs::exists(source, error)) return std::unexpected(failure(Failure::SourceMissing{source.string()}));
    // Comes before the existence check, since the source exists and would otherwise be reported as
    // OutputExists.
    if (output.string() == source.string()) return std::unexpected(failure(Failure::OutputIsSource{output.string()}));
    // A dangling symbolic link at the output path is something there too.
    if (fs::symlink_status(output, error).type() != fs::file_type::not_found) {
        return std::unexpected(failure(Failure::OutputExists{output.string()}));
    }
    if (isInsideRepository(output)) return std::unexpected(failure(Failure::OutputInsideRepository{output.string()}));

    auto bytes = PlatformFileRead::readAll(source);
    if (!bytes) return std::unexpected(Error{PassedOnError{bytes.error().description}});
    auto envelope = parseEnvelope(*bytes);
    if (!envelope) return std::unexpected(envelope.error());
    const auto held = static_cast<std::int64_t>(envelope->events.size());

    // Read as it stands: the source may be the log of a data folder a running app writes.
    auto loaded = JSONWorkspaceEventLog::reader(source).loadEvents();
    if (!loaded) return std::unexpected(Error{loaded.error()});
    // The report and the expected output size rest on the raw count, so a reader that yields
    // another number of events stops the run here.
    if (static_cast<std::int64_t>(loaded->size()) != held) {
        return std::unexpected(failure(Failure::SourceNotAnEventLog{
            "the reader loaded " + std::to_string(loaded->size()) + " events but the file holds " +
            std::to_string(held)}));
    }

    auto scaled = scale(*envelope, options.multiplier, options.respreadDays);
    if (!scaled) return std::unexpected(scaled.error());
    // Has to precede the steps below, which move the events out of `scaled` and clear its
    // replicas.
    if (auto verified = verifyReplicas(*envelope, *scaled); !verified) return std::unexpected(verified.error());

    Json document = Json::object();
    document["schemaVersion"] = scaled->envelope.schemaVersion;
    document["events"] = Json(std::move(scaled->envelope.events));
    scaled->replicas.clear();
    const std::string text =
        json::serialize(document, json::WriteOptions{.pretty = true, .escapeSlashes = true});
    document = Json();

    // The first change to the disk. The call resets `error` on success, so a code left by the
    // earlier path lookups does not count as a failure.
    fs::create_directories(output.parent_path(), error);
    if (error) return std::unexpected(fileSystemError("create", output.parent_path(), error.value()));
    if (auto written = writeWithoutOverwriting(text, output); !written) return std::unexpected(written.error());

    auto reloaded = JSONWorkspaceEventLog::reader(output).loadEvents();
    if (!reloaded) {
        return std::unexpected(failure(Failure::OutputUnreadable{reloaded.error().errorDescription()}));
    }
    // With 40 source events and a multiplier of 25, the reader must return 1000.
    const std::int64_t expected = held * options.multiplier;
    if (static_cast<std::int64_t>(reloaded->size()) != expected) {
        return std::unexpected(failure(Failure::OutputUnreadable{"expected " + std::to_string(expected) +
                                                                 " events, the reader loaded " +
                                                                 std::to_string(reloaded->size())}));
    }

    // Counted on the source envelope, not the output. Repeats stay in `slots` and collapse in
    // `distinct`: three mentions of one identifier and one of another give 4 slots and 2 distinct
    // identifiers.
    std::vector<std::string> slots;
    for (const auto& event : envelope->events) {
        auto eventSlots = identifierSlots(event);
        slots.insert(slots.end(), std::make_move_iterator(eventSlots.begin()), std::make_move_iterator(eventSlots.end()));
    }
    const std::unordered_set<std::string> distinct(slots.begin(), slots.end());

    Report report;
    report.sourceEventCount = held;
    report.outputEventCount = static_cast<std::int64_t>(reloaded->size());
    report.multiplier = options.multiplier;
    report.identifierSlots = static_cast<std::int64_t>(slots.size());
    report.distinctIdentifiers = static_cast<std::int64_t>(distinct.size());
    if (scaled->respreadWindow) {
        report.respreadWindowStart = scaled->respreadWindow->start;
        report.respreadWindowEnd = scaled->respreadWindow->end;
    }
    report.outputBytes = static_cast<std::int64_t>(text.size());
    return report;
}

}  // namespace dovede::WorkspaceEventLogScaler
