#include "core/storage/eventlog/WorkspaceEventLogReading.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/json/StreamedObjectReader.hpp"
#include "core/json/TapeParser.hpp"
#include "core/json/TextReuse.hpp"
#include "core/models/events/WorkspaceEventJson.hpp"
#include "core/storage/eventlog/WorkspaceEventLogV1EnvelopeJson.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/types/JsonNumberLength.hpp"
#include "core/support/files/ChunkedFileText.hpp"
#include "core/support/files/LargePages.hpp"
#include "core/support/files/PlatformFileRead.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/files/JsonFileStreamBuffer.hpp"

namespace dovede::WorkspaceEventLogReading {
namespace {

using json::Json;

// Receives the parser's callbacks for the whole file. Values the envelope needs whole
// ("schemaVersion", an "events" value that is not an array, a top level that is not an
// object) are built as JSON; each element of the "events" array is built, decoded and
// dropped before the next one; values of other keys are skipped.
class EnvelopeReader : public json::StreamedObjectReader {
public:
    // `expectedEvents`: room made for the events up front, so that the list is not moved
    // as it grows (room that is never used costs no memory).
    explicit EnvelopeReader(std::size_t expectedEvents = 0)
        : StreamedObjectReader(Members{{"schemaVersion"}, "events", [this] { beginEvents(); },
                                       [this](Json& element) { takeEvent(element); }}),
          expectedEvents_(expectedEvents) {}

    // The envelope, or the first failure in the order of a whole-document decode.
    WorkspaceEventLogEnvelope envelope() {
        if (!topIsObject()) json::expectObject(topValue());
        // The header is read first; then the envelope reads the version again, then its
        // events.
        const std::int64_t version = readVersion();
        if (!streamedSeen()) json::throwKeyNotFound("events");
        if (streamedValue()) {
            Json holder = Json::object();
            holder["events"] = std::move(*streamedValue());
            return {version, json::readRequired<std::vector<WorkspaceEvent>>(holder, "events")};
        }
        if (firstEventError_) throw json::nested(std::move(*firstEventError_), "events");
        return {version, std::move(events_)};
    }

private:
    std::int64_t readVersion() {
        const std::optional<Json>& schemaVersion = built("schemaVersion");
        if (!schemaVersion) json::throwKeyNotFound("schemaVersion");
        Json holder = Json::object();
        holder["schemaVersion"] = *schemaVersion;
        return json::readRequired<std::int64_t>(holder, "schemaVersion");
    }

    void beginEvents() {
        events_.clear();
        events_.reserve(expectedEvents_);
        // The events are written front to back once; large pages spare most of the
        // first-touch faults of a long history.
        LargePages::prefer(events_.data(), events_.capacity() * sizeof(WorkspaceEvent));
        firstEventError_.reset();
        eventIndex_ = 0;
    }

    void takeEvent(const Json& element) {
        if (!firstEventError_) {
            try {
                events_.push_back(json::Codec<WorkspaceEvent>::decode(element));
            } catch (json::DecodingError& error) {
                firstEventError_ = json::nestedIndex(std::move(error), eventIndex_);
            }
        }
        ++eventIndex_;
    }

    std::size_t expectedEvents_ = 0;
    std::vector<WorkspaceEvent> events_;
    std::optional<json::DecodingError> firstEventError_;
    std::size_t eventIndex_ = 0;
};

// The smallest event a log holds takes more than this many bytes of its text.
constexpr std::size_t smallestEventBytes = 160;

json::DecodingError notJSON() {
    return json::DecodingError(json::DecodingError::Kind::dataCorrupted, "The given data was not valid JSON.");
}

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> finish(EnvelopeReader& reader) {
    try {
        return reader.envelope();
    } catch (json::DecodingError& error) {
        return std::unexpected(std::move(error));
    }
}

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> nlohmannText(std::string_view text) {
    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    // A history repeats its texts: events share the blocks of those read shortly before.
    json::ScopedTextReuse texts;
    if (!JsonNesting::isWithinLimit(text) || !JsonNumberLength::isWithinLimit(text)) return std::unexpected(notJSON());
    EnvelopeReader reader;
    if (!Json::sax_parse(text, &reader)) return std::unexpected(notJSON());
    return finish(reader);
}

std::expected<WorkspaceEventLogEnvelope, std::string> nlohmannFile(const std::filesystem::path& path) {
    // Parsed as it is read through the data-file reader's checks (no link followed,
    // nothing but a regular file, a stated size limit), so that the whole text and the
    // events are never held at once; the nesting bound is kept by the reader as the text
    // streams by. A failure to read wins over whatever the parser made of the bytes, as
    // it would had the file been read whole first.
    auto stream = PlatformFileStream::open(path);
    if (!stream) return std::unexpected(stream.error().description);
    JsonFileStreamBuffer text(*stream);

    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    // A history repeats its texts: events share the blocks of those read shortly before.
    json::ScopedTextReuse texts;
    // Room for the events is made from the size the file had when opened, which the
    // stream has checked against the limit, so the list is never moved as it grows (room
    // that is never used costs no memory).
    EnvelopeReader reader(static_cast<std::size_t>(stream->claimedBytes() / smallestEventBytes));
    std::istream input(&text);
    const bool parsed = Json::sax_parse(input, &reader);
    if (!parsed) text.drain();
    if (text.failure()) return std::unexpected(text.failure()->description);
    if (!parsed) return std::unexpected(notJSON().message());
    auto envelope = finish(reader);
    if (!envelope) return std::unexpected(envelope.error().message());
    return std::move(*envelope);
}

// Reads a version-1 file's events one at a time for the blocker events they imply; the
// failures are those of decoding the whole document in that vocabulary, in its order.
class Version1BlockersReader : public json::StreamedObjectReader {
public:
    Version1BlockersReader()
        : StreamedObjectReader(Members{{"schemaVersion"}, "events", [this] { begin(); },
                                       [this](Json& element) { take(element); }}) {}

    WorkspaceEventLogV1Migration::ImpliedBlockers implied() {
        if (!topIsObject()) json::expectObject(topValue());
        const std::optional<Json>& schemaVersion = built("schemaVersion");
        if (!schemaVersion) json::throwKeyNotFound("schemaVersion");
        Json holder = Json::object();
        holder["schemaVersion"] = *schemaVersion;
        (void)json::readRequired<std::int64_t>(holder, "schemaVersion");
        if (!streamedSeen()) json::throwKeyNotFound("events");
        if (streamedValue()) {
            holder["events"] = std::move(*streamedValue());
            (void)json::readRequired<std::vector<WorkspaceEventV1>>(holder, "events");
        }
        if (firstError_) throw json::nested(std::move(*firstError_), "events");
        return std::move(implied_);
    }

private:
    void begin() {
        implied_ = {};
        firstError_.reset();
    }

    void take(Json& element) {
        const std::size_t index = implied_.eventCount++;
        if (firstError_) return;
        try {
            const WorkspaceEventV1 event = json::Codec<WorkspaceEventV1>::decode(element);
            // The element's texts are held by the event now; a long one is not held twice
            // while the blockers are made.
            element = Json();
            auto blockers = WorkspaceEventLogV1Migration::blockerEvents(event);
            if (!blockers.empty()) implied_.byEvent.emplace_back(index, std::move(blockers));
        } catch (json::DecodingError& error) {
            firstError_ = json::nestedIndex(std::move(error), index);
        }
    }

    WorkspaceEventLogV1Migration::ImpliedBlockers implied_;
    std::optional<json::DecodingError> firstError_;
};

// ---------------------------------------------------------------------------------------
// The simdjson road. It reads what it reads plainly and leaves every other document to the
// nlohmann road above, which stays the reference: a document it cannot read, whatever the
// reason (not JSON, an event that does not decode, a number simdjson refuses such as an
// integer beyond 64 bits, a layout it does not cut), fails here, and `decodeCurrent` then
// reads it the nlohmann way, so failures keep their sentences.

// The envelope from a whole parsed document: the version, then the events.
WorkspaceEventLogEnvelope envelopeFrom(const json::TapeValue& root) {
    json::expectObject(root);
    const std::int64_t version = json::readRequired<std::int64_t>(root, "schemaVersion");
    return {version, json::readRequired<std::vector<WorkspaceEvent>>(root, "events")};
}

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> simdjsonText(std::string_view text) {
    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    // A history repeats its texts: events share the blocks of those read shortly before.
    json::ScopedTextReuse texts;
    if (!JsonNesting::isWithinLimit(text)) return std::unexpected(notJSON());
    // The text was checked against the bound above; the parser's own bound only has to
    // let it through.
    json::TapeParser parser(JsonNesting::maximumDepth + 2);
    const auto root = parser.parse(text);
    if (!root) return std::unexpected(notJSON());
    try {
        return envelopeFrom(*root);
    } catch (json::DecodingError& error) {
        return std::unexpected(std::move(error));
    }
}

// The layout the log's writer gives a file with events (JSONWorkspaceEventLog): every
// event starts on a line of its own at this indentation, so the text between two events
// is exactly `eventBoundary`. A line break never stands inside a JSON string, and the
// events' own members are indented deeper, so in a file of that layout these bytes occur
// only between two events. Any other layout is read whole.
constexpr std::string_view layoutOpening = "{\n  \"events\" : [\n    ";
constexpr std::string_view eventBoundary = "},\n    {";
constexpr std::string_view layoutClosingStart = "\n  ],\n  \"schemaVersion\" : ";
constexpr std::string_view layoutClosingEnd = "\n}";

// What a chunk of events is parsed in one go: large enough to spare the parser's fixed
// costs, small enough to stay in the cache.
constexpr std::size_t chunkBytes = std::size_t{1} << 18;

// Why the simdjson road left a file to the other: the description is never shown, since
// the nlohmann road then reads the file again.
std::string notReadPlainly() { return "The event log was not read by the simdjson road."; }

// An event read where the list keeps it: converting to an event, the list's new element is
// built from the decoding, not moved from an event made aside (events are several hundred
// bytes, and a history holds hundreds of thousands).
struct EventReading {
    const json::TapeValue& element;
    operator WorkspaceEvent() const { return json::Codec<WorkspaceEvent>::decode(element); }  // NOLINT(google-explicit-constructor)
};

// The events of `elements` (complete events separated by commas, with one writable byte
// before and `padding` readable bytes after it) on the parser's tape, as one array; nothing
// when they do not parse. The tape holds what it read: the text is no longer needed.
std::optional<json::TapeValue> parseEvents(json::TapeParser& parser, char* elements, std::size_t length) {
    // Made an array in place: the byte before becomes its opening, the one after (a
    // separator's comma, or the closing's line break) its closing.
    elements[-1] = '[';
    elements[length] = ']';
    auto array = parser.parseInPlace(std::string_view(elements - 1, length + 2));
    if (!array || !array->isArray()) return std::nullopt;
    return array;
}

// The events of a parsed array appended to `events`.
bool appendEvents(const json::TapeValue& array, std::vector<WorkspaceEvent>& events) {
    try {
        for (const json::TapeValue element : array.elements()) {
            events.emplace_back(EventReading{element});
        }
    } catch (const json::DecodingError&) {
        return false;
    }
    return true;
}

// The schema version at the end of a file in the writer's layout, and where its closing
// starts; nothing when the text does not end so.
std::optional<std::pair<std::int64_t, std::size_t>> layoutClosing(std::string_view text) {
    if (!text.ends_with(layoutClosingEnd)) return std::nullopt;
    const std::size_t digitsEnd = text.size() - layoutClosingEnd.size();
    std::size_t digitsStart = digitsEnd;
    while (digitsStart > 0 && text[digitsStart - 1] >= '0' && text[digitsStart - 1] <= '9') --digitsStart;
    const std::size_t digits = digitsEnd - digitsStart;
    if (digits == 0 || (digits > 1 && text[digitsStart] == '0')) return std::nullopt;
    if (digitsStart < layoutClosingStart.size() ||
        text.substr(digitsStart - layoutClosingStart.size(), layoutClosingStart.size()) != layoutClosingStart) {
        return std::nullopt;
    }
    std::int64_t version = 0;
    const auto parsed = std::from_chars(text.data() + digitsStart, text.data() + digitsEnd, version);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + digitsEnd) return std::nullopt;
    return std::pair{version, digitsStart - layoutClosingStart.size()};
}

std::expected<WorkspaceEventLogEnvelope, std::string> simdjsonFile(const std::filesystem::path& path,
                                                                    std::uint64_t largestOtherLayout) {
    auto stream = PlatformFileStream::open(path);
    if (!stream) return std::unexpected(stream.error().description);
    ChunkedFileText text(*stream, chunkBytes, json::TapeParser::padding);
    text.readMore();
    if (text.failure()) return std::unexpected(text.failure()->description);

    if (!text.text().starts_with(layoutOpening)) {
        // Another layout (or no events): read whole, if it is small enough to hold thrice.
        if (stream->claimedBytes() > largestOtherLayout) return std::unexpected(notReadPlainly());
        if (!text.readToEnd()) return std::unexpected(text.failure()->description);
        auto envelope = simdjsonText(text.text());
        if (!envelope) return std::unexpected(envelope.error().message());
        return std::move(*envelope);
    }

    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    // A history repeats its texts: events share the blocks of those read shortly before.
    json::ScopedTextReuse texts;
    std::vector<WorkspaceEvent> events;
    events.reserve(static_cast<std::size_t>(stream->claimedBytes() / smallestEventBytes));
    LargePages::prefer(events.data(), events.capacity() * sizeof(WorkspaceEvent));
    // An event holds the document's object and the events' array around it: two levels
    // the chunk's own array stands for one of, and one more to spare in case the parser
    // counts its levels from one.
    json::TapeParser parser(JsonNesting::maximumDepth - 2);

    std::size_t at = layoutOpening.size();
    // The text before this was looked through for a boundary (none but the one that ended
    // the last run): one event longer than many reads is looked through once, not again
    // after every read.
    std::size_t searched = at;
    while (!text.finished()) {
        // A boundary may straddle what was looked through and what was read since.
        const std::size_t from = std::max(at, searched - std::min(searched, eventBoundary.size() - 1));
        const std::size_t found = text.text().substr(from).rfind(eventBoundary);
        searched = text.size();
        if (found == std::string_view::npos) {
            // One event longer than what was read: read on.
            text.readMore();
            continue;
        }
        // Every event before the last boundary is whole.
        const std::size_t boundary = from + found;
        const auto run = parseEvents(parser, text.data() + at, boundary - at + 1);
        if (!run) return std::unexpected(notReadPlainly());
        at = boundary + eventBoundary.size() - 1;
        // What follows the last boundary holds none.
        searched -= at - 1;
        text.dropBefore(at);
        at = 1;
        if (!appendEvents(*run, events)) return std::unexpected(notReadPlainly());
        text.readMore();
    }
    if (text.failure()) return std::unexpected(text.failure()->description);
    const auto closing = layoutClosing(text.text().substr(at));
    if (!closing || closing->second == 0) return std::unexpected(notReadPlainly());
    const auto run = parseEvents(parser, text.data() + at, closing->second);
    if (!run) return std::unexpected(notReadPlainly());
    text.release();
    if (!appendEvents(*run, events)) return std::unexpected(notReadPlainly());
    return WorkspaceEventLogEnvelope{closing->first, std::move(events)};
}

// A file in another layout than the writer's is read whole by the simdjson road up to this
// size; a larger one is left to the nlohmann road, which never holds the whole text.
constexpr std::uint64_t largestWholeReadFile = std::uint64_t{8} << 20;

}  // namespace

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> decodeCurrent(std::string_view text) {
    auto fast = simdjsonText(text);
    if (fast) return fast;
    return nlohmannText(text);
}

std::expected<WorkspaceEventLogEnvelope, std::string> decodeCurrentFile(const std::filesystem::path& path) {
    auto fast = simdjsonFile(path, largestWholeReadFile);
    if (fast) return fast;
    return nlohmannFile(path);
}

std::expected<WorkspaceEventLogV1Migration::ImpliedBlockers, std::string> decodeVersion1BlockersFile(
    const std::filesystem::path& path) {
    auto stream = PlatformFileStream::open(path);
    if (!stream) return std::unexpected(stream.error().description);
    JsonFileStreamBuffer text(*stream);
    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    Version1BlockersReader reader;
    std::istream input(&text);
    const bool parsed = Json::sax_parse(input, &reader);
    if (!parsed) text.drain();
    if (text.failure()) return std::unexpected(text.failure()->description);
    if (!parsed) return std::unexpected(notJSON().message());
    try {
        return reader.implied();
    } catch (json::DecodingError& error) {
        return std::unexpected(error.message());
    }
}

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> decodeCurrentWith(Parser parser, std::string_view text) {
    return parser == Parser::simdjson ? simdjsonText(text) : nlohmannText(text);
}

std::expected<WorkspaceEventLogEnvelope, std::string> decodeCurrentFileWith(Parser parser,
                                                                            const std::filesystem::path& path) {
    if (parser == Parser::simdjson) return simdjsonFile(path, PlatformFileRead::maximumDataFileBytes);
    return nlohmannFile(path);
}

}  // namespace dovede::WorkspaceEventLogReading
