#include "core/storage/caches/SharedProjectEventCacheReading.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/StreamedObjectReader.hpp"
#include "core/json/TapeParser.hpp"
#include "core/json/TextReuse.hpp"
#include "core/json/TapeDecoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/support/files/ChunkedFileText.hpp"
#include "core/support/files/JsonFileStreamBuffer.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/types/JsonNumberLength.hpp"

namespace dovede::SharedProjectEventCacheReading {

namespace {

// The layout the store writes: {"events":[…],"latestSequence":N,"schemaVersion":V}.
constexpr std::string_view layoutOpening = "{\"events\":";
constexpr std::string_view sequenceKey = ",\"latestSequence\":";
constexpr std::string_view versionKey = ",\"schemaVersion\":";
constexpr std::string_view layoutClosing = "}";

// The whole number whose digits end `text`, and where they start; only plain digits
// without a leading zero (what the writer writes) are taken.
std::optional<std::pair<std::int64_t, std::size_t>> trailingNumber(std::string_view text) {
    std::size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    const std::size_t digits = text.size() - start;
    if (digits == 0 || (digits > 1 && text[start] == '0')) return std::nullopt;
    std::int64_t value = 0;
    const auto parsed = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return std::pair{value, start};
}

// `text` without `suffix` at its end, or nothing.
std::optional<std::string_view> before(std::string_view text, std::string_view suffix) {
    if (!text.ends_with(suffix)) return std::nullopt;
    return text.substr(0, text.size() - suffix.size());
}

// What closes the store's layout after its events array: the two numbers, and where the
// closing starts in `text`, which it ends; nothing when `text` does not end so.
struct LayoutClosing {
    std::int64_t latestSequence = 0;
    std::int64_t schemaVersion = 0;
    std::size_t start = 0;
};
std::optional<LayoutClosing> closingOf(std::string_view text) {
    auto rest = before(text, layoutClosing);
    if (!rest) return std::nullopt;
    const auto version = trailingNumber(*rest);
    if (!version) return std::nullopt;
    rest = before(rest->substr(0, version->second), versionKey);
    if (!rest) return std::nullopt;
    const auto sequence = trailingNumber(*rest);
    if (!sequence) return std::nullopt;
    rest = before(rest->substr(0, sequence->second), sequenceKey);
    if (!rest) return std::nullopt;
    return LayoutClosing{sequence->first, version->first, rest->size()};
}

// The longest closing: two numbers of at most 20 characters and their keys.
constexpr std::size_t longestClosing = sequenceKey.size() + versionKey.size() + layoutClosing.size() + 40;

std::optional<SharedProjectEventCacheEnvelope> laidOutOnTape(std::string_view text) {
    if (!text.starts_with(layoutOpening)) return std::nullopt;
    const auto closing = closingOf(text);
    if (!closing || closing->start < layoutOpening.size()) return std::nullopt;
    // The events sit two levels deep: in the document's object and its array.
    auto events = json::decodeArrayTextOnTape<SharedWorkspaceEventEnvelope>(
        text.substr(layoutOpening.size(), closing->start - layoutOpening.size()), json::DateDecoding::internetDateTime, 2);
    if (!events) return std::nullopt;
    return SharedProjectEventCacheEnvelope{closing->schemaVersion, closing->latestSequence, std::move(*events)};
}

// The events array of the store's layout as its text arrives, looked through once for the
// commas between envelopes and for the array's closing bracket: a comma or a bracket in a
// string or inside an envelope is neither. What it finds is a guess the tape holds it to:
// a run cut at its commas must parse as exactly the envelopes it counted.
class EnvelopeSeparators {
public:
    // Looks through `text` from `from` on, up to the array's end.
    void look(std::string_view text, std::size_t from) {
        for (std::size_t i = from; i < text.size() && !end_; ++i) {
            const char c = text[i];
            if (inString_) {
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\') {
                    escaped_ = true;
                } else if (c == '"') {
                    inString_ = false;
                }
                continue;
            }
            switch (c) {
                case '"': inString_ = true; break;
                case '[':
                case '{': ++depth_; break;
                case ']':
                case '}':
                    if (depth_ == 0) {
                        end_ = i;
                    } else {
                        --depth_;
                    }
                    break;
                case ',':
                    if (depth_ == 0) {
                        last_ = i;
                        ++count_;
                    }
                    break;
                default: break;
            }
        }
    }

    // The last comma found since the last `dropThrough`, and how many were found.
    std::optional<std::size_t> last() const { return last_; }
    std::size_t count() const { return count_; }
    // Where the array's closing bracket (or whatever closed it) stands.
    std::optional<std::size_t> end() const { return end_; }

    // Forgets the commas found: the text through the last one was taken, and `by` bytes
    // were dropped from the front.
    void dropThrough(std::size_t by) {
        last_.reset();
        count_ = 0;
        if (end_) *end_ -= by;
    }

private:
    std::size_t depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
    std::optional<std::size_t> last_;
    std::size_t count_ = 0;
    std::optional<std::size_t> end_;
};

// The smallest envelope the store writes takes more than this many bytes of its text (its
// two UUIDs, date and required keys alone take more).
constexpr std::size_t smallestEnvelopeBytes = 256;

// An envelope read where the list keeps it: converting to an envelope, the list's new
// element is built from the decoding, not moved from one made aside.
struct EnvelopeReading {
    const json::TapeValue& element;
    operator SharedWorkspaceEventEnvelope() const {  // NOLINT(google-explicit-constructor)
        return json::Codec<SharedWorkspaceEventEnvelope>::decode(element);
    }
};

// `count` envelopes of `elements` (with one writable byte before and the parser's padding
// after them) parsed on the tape as one array; nothing when they do not parse, or are not
// that many. The tape holds what it read: the text is no longer needed.
std::optional<json::TapeValue> parseRun(json::TapeParser& parser, char* elements, std::size_t length,
                                        std::size_t count) {
    elements[-1] = '[';
    elements[length] = ']';
    auto run = parser.parseInPlace(std::string_view(elements - 1, length + 2));
    if (!run || !run->isArray() || run->size() != count) return std::nullopt;
    return run;
}

bool appendRun(const json::TapeValue& run, std::vector<SharedWorkspaceEventEnvelope>& events) {
    try {
        for (const json::TapeValue element : run.elements()) events.emplace_back(EnvelopeReading{element});
    } catch (const json::DecodingError&) {
        return false;
    }
    return true;
}

// The store's layout read on the tape as the file is read, a run of envelopes at a time,
// each run's text dropped once it is parsed: the text is never held beside the envelopes.
std::optional<SharedProjectEventCacheEnvelope> laidOutFileOnTape(ChunkedFileText& text) {
    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    // A history repeats its texts: envelopes share the blocks of those read shortly before.
    json::ScopedTextReuse texts;
    std::vector<SharedWorkspaceEventEnvelope> events;
    // Room for the envelopes is made from the size the file had when opened, so the list
    // is never moved as it grows (room that is never used costs no memory).
    events.reserve(static_cast<std::size_t>(text.stream().claimedBytes() / smallestEnvelopeBytes));
    // The envelopes sit two levels deep, in the document's object and its array; a run's
    // own array stands for the latter.
    json::TapeParser parser(JsonNesting::maximumDepth - 2);
    EnvelopeSeparators separators;
    std::size_t at = layoutOpening.size() + 1;
    std::size_t looked = at;
    while (true) {
        separators.look(text.text(), looked);
        looked = text.size();
        if (separators.end()) break;
        if (const auto last = separators.last()) {
            const auto run = parseRun(parser, text.data() + at, *last - at, separators.count());
            if (!run) return std::nullopt;
            const std::size_t dropped = *last;
            text.dropBefore(*last + 1);
            separators.dropThrough(dropped);
            looked -= dropped;
            at = 1;
            if (!appendRun(*run, events)) return std::nullopt;
        }
        if (text.finished()) return std::nullopt;
        text.readMore();
    }
    const std::size_t end = *separators.end();
    // Whatever follows the array is read to the end of the file, if it is short enough to
    // be the closing.
    while (!text.finished() && text.size() - end <= longestClosing) text.readMore();
    if (text.failure() || !text.finished() || text.text()[end] != ']') return std::nullopt;
    const auto closing = closingOf(text.text().substr(end + 1));
    if (!closing || closing->start != 0) return std::nullopt;
    std::optional<json::TapeValue> run;
    if (end > at) {
        run = parseRun(parser, text.data() + at, end - at, separators.count() + 1);
        if (!run) return std::nullopt;
    } else if (!events.empty() || separators.count() > 0) {
        // A comma before the closing bracket.
        return std::nullopt;
    }
    text.release();
    if (run && !appendRun(*run, events)) return std::nullopt;
    return SharedProjectEventCacheEnvelope{closing->schemaVersion, closing->latestSequence, std::move(events)};
}

// A document in another layout is parsed whole on the tape up to this size; the tape of a
// larger one (several times its text for short values) is not made, and nlohmann's reader
// streams it instead.
constexpr std::size_t largestWholeTape = std::size_t{8} << 20;

using json::Json;

// Receives nlohmann's callbacks for the whole text: the two numbers are built, each
// envelope of "events" is built, decoded and dropped before the next one, and every other
// member is skipped as it streams by. The outcome and its first failure are those of
// decoding the parsed document, in the order its fields are read.
class StreamedCacheReader : public json::StreamedObjectReader {
public:
    StreamedCacheReader()
        : StreamedObjectReader(Members{{"schemaVersion", "latestSequence"}, "events", [this] { begin(); },
                                       [this](Json& element) { take(element); }}) {}

    SharedProjectEventCacheEnvelope envelope() {
        if (!topIsObject()) json::expectObject(topValue());
        SharedProjectEventCacheEnvelope document;
        document.schemaVersion = number("schemaVersion");
        document.latestSequence = number("latestSequence");
        if (!streamedSeen()) json::throwKeyNotFound("events");
        if (streamedValue()) {
            Json holder = Json::object();
            holder["events"] = std::move(*streamedValue());
            document.events = json::readRequired<std::vector<SharedWorkspaceEventEnvelope>>(holder, "events");
            return document;
        }
        if (firstError_) throw json::nested(std::move(*firstError_), "events");
        document.events = std::move(events_);
        return document;
    }

private:
    std::int64_t number(std::string_view key) {
        const std::optional<Json>& value = built(key);
        if (!value) json::throwKeyNotFound(key);
        Json holder = Json::object();
        holder[std::string(key)] = *value;
        return json::readRequired<std::int64_t>(holder, key);
    }

    void begin() {
        events_.clear();
        firstError_.reset();
        index_ = 0;
    }

    void take(const Json& element) {
        const std::size_t index = index_++;
        if (firstError_) return;
        try {
            events_.push_back(json::Codec<SharedWorkspaceEventEnvelope>::decode(element));
        } catch (json::DecodingError& error) {
            firstError_ = json::nestedIndex(std::move(error), index);
        }
    }

    std::vector<SharedWorkspaceEventEnvelope> events_;
    std::optional<json::DecodingError> firstError_;
    std::size_t index_ = 0;
};

json::DecodingError notJSON() {
    return json::DecodingError(json::DecodingError::Kind::dataCorrupted, "The given data was not valid JSON.");
}

std::expected<SharedProjectEventCacheEnvelope, json::DecodingError> envelopeOf(StreamedCacheReader& reader) {
    try {
        return reader.envelope();
    } catch (json::DecodingError& error) {
        return std::unexpected(std::move(error));
    }
}

std::expected<SharedProjectEventCacheEnvelope, json::DecodingError> decodeStreamedText(std::string_view text) {
    if (!JsonNesting::isWithinLimit(text) || !JsonNumberLength::isWithinLimit(text)) return std::unexpected(notJSON());
    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    StreamedCacheReader reader;
    if (!Json::sax_parse(text, &reader)) return std::unexpected(notJSON());
    return envelopeOf(reader);
}

}  // namespace

std::optional<SharedProjectEventCacheEnvelope> decodeOnTape(std::string_view text) {
    if (auto laidOut = laidOutOnTape(text)) return laidOut;
    if (text.size() > largestWholeTape) return std::nullopt;
    return json::decodeTextOnTape<SharedProjectEventCacheEnvelope>(text, json::DateDecoding::internetDateTime);
}

std::optional<SharedProjectEventCacheEnvelope> decodeFileOnTape(PlatformFileStream& file) {
    ChunkedFileText text(file, json::tape::runBytes, json::TapeParser::padding);
    text.readMore();
    if (text.failure()) return std::nullopt;
    if (text.text().starts_with(layoutOpening) && text.text().substr(layoutOpening.size()).starts_with("[")) {
        return laidOutFileOnTape(text);
    }
    if (file.claimedBytes() > largestWholeTape || !text.readToEnd()) return std::nullopt;
    return json::decodeTextOnTape<SharedProjectEventCacheEnvelope>(text.text(), json::DateDecoding::internetDateTime);
}

std::expected<SharedProjectEventCacheEnvelope, json::DecodingError> decode(std::string_view text) {
    if (auto fast = decodeOnTape(text)) return std::move(*fast);
    return decodeStreamedText(text);
}

std::expected<SharedProjectEventCacheEnvelope, std::string> decodeStreamed(PlatformFileStream& file) {
    // The nesting bound is kept by the reader as the text streams by. A failure to read wins
    // over whatever the parser made of the bytes.
    JsonFileStreamBuffer text(file);
    std::istream input(&text);
    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    StreamedCacheReader reader;
    const bool parsed = Json::sax_parse(input, &reader);
    if (!parsed) text.drain();
    if (text.failure()) return std::unexpected(text.failure()->description);
    if (!parsed) return std::unexpected(notJSON().message());
    auto envelope = envelopeOf(reader);
    if (!envelope) return std::unexpected(envelope.error().message());
    return std::move(*envelope);
}

}  // namespace dovede::SharedProjectEventCacheReading
