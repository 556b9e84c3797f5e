#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/json/DecodingError.hpp"
#include "core/stores/WorkspaceEventLogEnvelope.hpp"

// Reads the text of an event log file in the current form. The events are read one at a
// time as the text is parsed, so a long history is never held twice in memory (once as
// JSON, once as events). The outcome is the same as parsing the whole text and then
// decoding it: first the "schemaVersion" header, then the whole envelope; the first
// failure in that order is the one reported.
namespace dovede::WorkspaceEventLogReading {

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> decodeCurrent(std::string_view text);

// The same for the file at `path`, read whole through PlatformFileRead (so a link, a FIFO
// or an oversized file is refused). Fails with the description of the file's or the
// decoding's failure. Text nested deeper than JsonNesting allows is refused as not JSON
// before it is parsed.
std::expected<WorkspaceEventLogEnvelope, std::string> decodeCurrentFile(const std::filesystem::path& path);

}  // namespace dovede::WorkspaceEventLogReading
