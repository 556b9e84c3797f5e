#include "core/storage/caches/SharedProjectEventCacheReading.hpp"

#include <charconv>
#include <istream>
#include <cstdint>
#include <utility>

#include "core/json/StreamedObjectReader.hpp"
#include "core/json/TapeDecoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/support/files/JsonFileStreamBuffer.hpp"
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

std::optional<SharedProjectEventCacheEnvelope> laidOutOnTape(std::string_view text, bool textIsPadded) {
    if (!text.starts_with(layoutOpening)) return std::nullopt;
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
    // The events sit two levels deep: in the document's object and its array.
    auto events = json::decodeArrayTextOnTape<SharedWorkspaceEventEnvelope>(
        rest->substr(layoutOpening.size()), json::DateDecoding::internetDateTime, 2, textIsPadded);
    if (!events) return std::nullopt;
    return SharedProjectEventCacheEnvelope{version->first, sequence->first, std::move(*events)};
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

std::optional<SharedProjectEventCacheEnvelope> decodeOnTape(std::string_view text, bool textIsPadded) {
    if (auto laidOut = laidOutOnTape(text, textIsPadded)) return laidOut;
    if (text.size() > largestWholeTape) return std::nullopt;
    return json::decodeTextOnTape<SharedProjectEventCacheEnvelope>(text, json::DateDecoding::internetDateTime);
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
