#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/DecodingError.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelope.hpp"
#include "core/support/files/PlatformFileStream.hpp"

// Reads the text of a shared project's event cache. The cache holds every envelope of the
// project (about 50 MB at 100,000), so it is read on simdjson's tape: as its store writes
// it (compact, its keys in order), its events a run at a time, and any other document
// whole up to a few MiB; whatever the tape does not read plainly is left to nlohmann's
// reader, which streams the text (each envelope built and decoded alone, unknown members
// skipped unbuilt) and decides every failure and its sentence. The outcome is that of
// decoding nlohmann's parsed document, value for value.
namespace dovede::SharedProjectEventCacheReading {

std::expected<SharedProjectEventCacheEnvelope, json::DecodingError> decode(std::string_view text);

// The tape alone: nothing when it leaves the text to nlohmann.
std::optional<SharedProjectEventCacheEnvelope> decodeOnTape(std::string_view text);

// The tape alone on the file's bytes as they are read: the store's layout a run of
// envelopes at a time, each run's text dropped once it is parsed, so the text is never held
// beside the envelopes; another layout whole up to a few MiB. Nothing when it leaves the
// file to nlohmann (or the file could not be read whole).
std::optional<SharedProjectEventCacheEnvelope> decodeFileOnTape(PlatformFileStream& file);

// nlohmann's road alone, on the file's bytes as they are read, so the text is never held:
// for a file the tape left. A failure to read is a failure as a decoding one is.
std::expected<SharedProjectEventCacheEnvelope, std::string> decodeStreamed(PlatformFileStream& file);

}  // namespace dovede::SharedProjectEventCacheReading
