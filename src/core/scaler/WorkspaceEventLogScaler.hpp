#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {
struct WorkspaceEvent;
struct WorkspaceSnapshot;
}  // namespace dovede

// A developer tool: turns one project's event log file into a larger synthetic one for
// measurement. The source's events are replicated, every identifier of every replica but
// the first renamed so that replicas never collide, the replicas interleaved event by
// event, and optionally every event re-timed evenly over a window of days. Before writing
// it proves that each replica folds to the source's shape through the production reducer;
// after writing, that the file loads through the production reader. It works on the
// untyped JSON of the log and finds identifiers by their key names. It refuses to write
// inside a source checkout: scaled logs derive from private workspaces.
//
// Users of the types holding JSON values include <nlohmann/json.hpp>.
namespace dovede::WorkspaceEventLogScaler {

struct Options {
    std::filesystem::path sourceURL;
    // Must not exist yet.
    std::filesystem::path outputURL;
    // Number of replicas, at least 1; 1 reproduces the source.
    std::int64_t multiplier = 1;
    // When present, at least 1: the length in days of the window over which every output
    // event is re-timed.
    std::optional<std::int64_t> respreadDays;

    friend bool operator==(const Options&, const Options&) = default;
};

struct Report {
    std::int64_t sourceEventCount = 0;
    // As loaded from the written file by the production reader.
    std::int64_t outputEventCount = 0;
    std::int64_t multiplier = 0;
    // Identifier occurrences in the source events, and the distinct texts among them.
    std::int64_t identifierSlots = 0;
    std::int64_t distinctIdentifiers = 0;
    std::optional<Instant> respreadWindowStart;
    std::optional<Instant> respreadWindowEnd;
    std::int64_t outputBytes = 0;

    friend bool operator==(const Report&, const Report&) = default;
};

// The untyped content of a log file; each event is a JSON object.
struct Envelope {
    std::int64_t schemaVersion = 0;
    std::vector<nlohmann::json> events;

    friend bool operator==(const Envelope&, const Envelope&);
};

struct RespreadWindow {
    Instant start;
    Instant end;
    friend bool operator==(const RespreadWindow&, const RespreadWindow&) = default;
};

struct Scaled {
    // The source's version and the interleaved, possibly re-timed events.
    Envelope envelope;
    // One per replica in replica order; index 0 is the source unchanged. Replicas keep the
    // source's times.
    std::vector<Envelope> replicas;
    std::optional<RespreadWindow> respreadWindow;
};

// Why a run refused or stopped, in one line.
struct Failure {
    struct MultiplierOutOfRange {
        std::int64_t multiplier = 0;
        friend bool operator==(const MultiplierOutOfRange&, const MultiplierOutOfRange&) = default;
    };
    struct RespreadDaysOutOfRange {
        std::int64_t days = 0;
        friend bool operator==(const RespreadDaysOutOfRange&, const RespreadDaysOutOfRange&) = default;
    };
    struct SourceMissing {
        std::string path;
        friend bool operator==(const SourceMissing&, const SourceMissing&) = default;
    };
    struct SourceNotAnEventLog {
        std::string detail;
        friend bool operator==(const SourceNotAnEventLog&, const SourceNotAnEventLog&) = default;
    };
    struct UnsupportedSchemaVersion {
        std::int64_t version = 0;
        friend bool operator==(const UnsupportedSchemaVersion&, const UnsupportedSchemaVersion&) = default;
    };
    struct OutputExists {
        std::string path;
        friend bool operator==(const OutputExists&, const OutputExists&) = default;
    };
    struct OutputIsSource {
        std::string path;
        friend bool operator==(const OutputIsSource&, const OutputIsSource&) = default;
    };
    struct OutputInsideRepository {
        std::string path;
        friend bool operator==(const OutputInsideRepository&, const OutputInsideRepository&) = default;
    };
    struct ReplicaDiverged {
        std::int64_t replica = 0;
        std::string detail;
        friend bool operator==(const ReplicaDiverged&, const ReplicaDiverged&) = default;
    };
    struct OutputUnreadable {
        std::string detail;
        friend bool operator==(const OutputUnreadable&, const OutputUnreadable&) = default;
    };

    using Value = std::variant<MultiplierOutOfRange, RespreadDaysOutOfRange, SourceMissing, SourceNotAnEventLog,
                               UnsupportedSchemaVersion, OutputExists, OutputIsSource, OutputInsideRepository,
                               ReplicaDiverged, OutputUnreadable>;
    Value value;

    std::string errorDescription() const;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// A failure of the file system, of JSON reading or writing, or of the production reader
// on the source, passed on as it came.
struct PassedOnError {
    std::string description;
    friend bool operator==(const PassedOnError&, const PassedOnError&) = default;
};

struct Error {
    using Value = std::variant<Failure, WorkspaceEventLogError, PassedOnError>;
    Value value;

    const Failure* failure() const { return std::get_if<Failure>(&value); }
    std::string errorDescription() const;

    friend bool operator==(const Error&, const Error&) = default;
};

template <typename T>
using Result = std::expected<T, Error>;

// ---- The run ------------------------------------------------------------------------

// Checks the options and paths, reads and scales the source, verifies the replicas,
// writes the output (never over an existing file) and proves that it loads.
Result<Report> scale(const Options& options);

// ---- Steps of the run ---------------------------------------------------------------

// Replication, renaming, interleaving and respreading, in memory.
Result<Scaled> scale(const Envelope& envelope, std::int64_t multiplier, std::optional<std::int64_t> respreadDays);

// Proves that every replica after the first folds to the source's shape, names nothing of
// the source, has every reference renamed and dangles exactly where the source does.
Result<void> verifyReplicas(const Envelope& of, const Scaled& against);

// The URL standardised, with symbolic links of its folder resolved; the file itself need
// not exist.
std::filesystem::path resolved(const std::filesystem::path& url);

// Whether the URL lies in a folder that holds ".git" or the build manifest
// ("CMakeLists.txt"), or below such a folder; a path through a ".measure" folder never
// does, and the file-system root is never examined.
bool isInsideRepository(const std::filesystem::path& url);

Result<Envelope> parseEnvelope(std::string_view bytes);

// The envelope read through the production event vocabulary.
Result<std::vector<WorkspaceEvent>> decodeEvents(const Envelope& envelope);

// "id", "createdBy", and keys ending in "ID", "IDs" or "IDsV2".
bool isIdentifierKey(std::string_view key);

// Replica 0 keeps the identifier; replica r puts ".r<r>" after the kind prefix
// ("work.abc" → "work.r2.abc") or "r<r>." before an identifier without a dot.
std::string replicaIdentifier(std::string_view identifier, std::int64_t replica);
// The inverse: the source identifier of a name of replica r, or absent.
std::optional<std::string> sourceIdentifier(std::string_view identifier, std::int64_t replica);

// Transforms every identifier of the value: strings under identifier keys, and the keys of
// objects under identifier keys (except a lone "rawValue" wrapper, whose value is
// transformed instead).
nlohmann::json mapIdentifiers(const nlohmann::json& value, bool underIdentifierKey,
                              const std::function<std::string(const std::string&)>& transform);

// Every identifier text met by `mapIdentifiers` in the event, in walk order.
std::vector<std::string> identifierSlots(const nlohmann::json& event);

// The time of an event object: "at" of the first payload object that holds it as text in
// the internet date-time form.
std::optional<Instant> timestamp(const nlohmann::json& event);
// The event with that time written into "at" of every payload object that holds "at".
nlohmann::json withTimestamp(const nlohmann::json& event, Instant at);

// "events", "people", "work items", "blockers", "meetings", "assumptions", "unblocking
// links" and "attachments", with their counts.
std::vector<std::pair<std::string, std::int64_t>> shape(const WorkspaceSnapshot& snapshot);
// The dangling references as target kind + "=" + the source identifier, sorted.
std::vector<std::string> danglingKeys(const WorkspaceSnapshot& snapshot, std::int64_t replica);
// The identifiers of the people, work items, meetings, assumptions and events.
std::set<std::string> identifiers(const WorkspaceSnapshot& snapshot);

// The report as the command-line tool prints it, one "name: value" line per field.
std::string describe(const Report& report);

}  // namespace dovede::WorkspaceEventLogScaler
