#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/json/DecodingError.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"
#include "core/storage/eventlog/WorkspaceEventLogV1Migration.hpp"

// Reads the text of an event log file in the current form. The events are read a few at a
// time as the text is parsed, so a long history is never held twice in memory (once as
// JSON, once as events). The outcome is the same as parsing the whole text and then
// decoding it: first the "schemaVersion" header, then the whole envelope; the first
// failure in that order is the one reported.
//
// Two parsers read the same rules. simdjson reads the file as its writer lays it out, in
// chunks of whole events, and any other document whole; nlohmann streams the text (never
// holding it whole) and decides every document the first does not read, so that what fails
// fails with the same sentence whichever reads first.
namespace dovede::WorkspaceEventLogReading {

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> decodeCurrent(std::string_view text);

// The same for the file at `path`, read whole through PlatformFileRead (so a link, a FIFO
// or an oversized file is refused). Fails with the description of the file's or the
// decoding's failure. Text nested deeper than JsonNesting allows is refused as not JSON
// before it is parsed.
std::expected<WorkspaceEventLogEnvelope, std::string> decodeCurrentFile(const std::filesystem::path& path);

// What the events of a version-1 file at `path` imply beside their current reading: the
// file streamed again, each event read in the version-1 vocabulary and dropped once its
// blocker events are taken, so the reading holds one event's text at a time. Fails as
// reading the whole file in that vocabulary would, with its sentence.
std::expected<WorkspaceEventLogV1Migration::ImpliedBlockers, std::string> decodeVersion1BlockersFile(
    const std::filesystem::path& path);

// One parser alone, for tests and benchmarks. simdjson alone fails (in its own words) on
// whatever it leaves to nlohmann; given a file it reads any layout, whatever its size.
enum class Parser { simdjson, nlohmann };
std::expected<WorkspaceEventLogEnvelope, json::DecodingError> decodeCurrentWith(Parser parser, std::string_view text);
std::expected<WorkspaceEventLogEnvelope, std::string> decodeCurrentFileWith(Parser parser,
                                                                            const std::filesystem::path& path);

}  // namespace dovede::WorkspaceEventLogReading
