#include "core/stores/WorkspaceEventLogReading.hpp"

#include <cstddef>
#include <istream>
#include <streambuf>
#include <optional>
#include <string>

#include "core/json/JsonCoding.hpp"
#include "core/models/WorkspaceEventJson.hpp"
#include "core/support/JsonNesting.hpp"
#include "core/support/LargePages.hpp"
#include "core/support/PlatformFileStream.hpp"

namespace dovede::WorkspaceEventLogReading {
namespace {

using json::Json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Receives the parser's callbacks for the whole file. Values the envelope needs whole
// ("schemaVersion", an "events" value that is not an array, a top level that is not an
// object) are built as JSON; each element of the "events" array is built, decoded and
// dropped before the next one; values of other keys are skipped.
class EnvelopeReader {
public:
    // `expectedEvents`: room made for the events up front, so that the list is not moved
    // as it grows (room that is never used costs no memory).
    explicit EnvelopeReader(std::size_t expectedEvents = 0) : expectedEvents_(expectedEvents) {}

    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() {
        return value([](DomParser& p) { return p.null(); });
    }
    bool boolean(bool v) {
        return value([v](DomParser& p) { return p.boolean(v); });
    }
    bool number_integer(number_integer_t v) {
        return value([v](DomParser& p) { return p.number_integer(v); });
    }
    bool number_unsigned(number_unsigned_t v) {
        return value([v](DomParser& p) { return p.number_unsigned(v); });
    }
    bool number_float(number_float_t v, const string_t& s) {
        return value([v, &s](DomParser& p) { return p.number_float(v, s); });
    }
    bool string(string_t& v) {
        return value([&v](DomParser& p) { return p.string(v); });
    }
    bool binary(binary_t& v) {
        return value([&v](DomParser& p) { return p.binary(v); });
    }

    bool start_object(std::size_t size) {
        if (!enterLevel()) return false;
        if (target_ != Target::none) return forward([size](DomParser& p) { return p.start_object(size); }, +1);
        if (where_ == Where::start) {
            where_ = Where::topObject;
            topIsObject_ = true;
            return true;
        }
        return value([size](DomParser& p) { return p.start_object(size); }, +1);
    }
    bool key(string_t& k) {
        if (target_ != Target::none) return forward([&k](DomParser& p) { return p.key(k); }, 0);
        pendingKey_ = k;
        return true;
    }
    bool end_object() {
        --nesting_;
        if (target_ != Target::none) return forward([](DomParser& p) { return p.end_object(); }, -1);
        where_ = Where::done;
        return true;
    }
    bool start_array(std::size_t size) {
        if (!enterLevel()) return false;
        if (target_ != Target::none) return forward([size](DomParser& p) { return p.start_array(size); }, +1);
        if (where_ == Where::topObject && pendingKey_ == "events") {
            beginEvents();
            where_ = Where::eventsArray;
            return true;
        }
        return value([size](DomParser& p) { return p.start_array(size); }, +1);
    }
    bool end_array() {
        --nesting_;
        if (target_ != Target::none) return forward([](DomParser& p) { return p.end_array(); }, -1);
        where_ = Where::topObject;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // The envelope, or the first failure in the order of a whole-document decode.
    WorkspaceEventLogEnvelope envelope() {
        if (!topIsObject_) json::expectObject(topValue_);
        // The header is read first; then the envelope reads the version again, then its
        // events.
        const std::int64_t version = readVersion();
        if (!eventsSeen_) json::throwKeyNotFound("events");
        if (eventsValue_) {
            Json holder = Json::object();
            holder["events"] = std::move(*eventsValue_);
            return {version, json::readRequired<std::vector<WorkspaceEvent>>(holder, "events")};
        }
        if (firstEventError_) throw json::nested(std::move(*firstEventError_), "events");
        return {version, std::move(events_)};
    }

private:
    enum class Where { start, topObject, eventsArray, done };
    enum class Target { none, topValue, schemaVersion, eventsValue, event, skipped };

    // The nesting bound of `JsonNesting`, kept while the text streams by: no value deeper
    // than it is ever built.
    bool enterLevel() { return ++nesting_ <= JsonNesting::maximumDepth; }

    std::int64_t readVersion() {
        if (!schemaVersion_) json::throwKeyNotFound("schemaVersion");
        Json holder = Json::object();
        holder["schemaVersion"] = *schemaVersion_;
        return json::readRequired<std::int64_t>(holder, "schemaVersion");
    }

    void beginEvents() {
        eventsSeen_ = true;
        eventsValue_.reset();
        events_.clear();
        events_.reserve(expectedEvents_);
        // The events are written front to back once; large pages spare most of the
        // first-touch faults of a long history.
        LargePages::prefer(events_.data(), events_.capacity() * sizeof(WorkspaceEvent));
        firstEventError_.reset();
        eventIndex_ = 0;
    }

    // A value arriving where no value is being built: decide what it is for, then build it.
    template <typename Call>
    bool value(Call&& call, int depthChange = 0) {
        if (target_ != Target::none) return forward(std::forward<Call>(call), depthChange);
        switch (where_) {
            case Where::start: target_ = Target::topValue; break;
            case Where::eventsArray: target_ = Target::event; break;
            case Where::topObject:
                if (pendingKey_ == "schemaVersion") {
                    target_ = Target::schemaVersion;
                } else if (pendingKey_ == "events") {
                    beginEvents();
                    target_ = Target::eventsValue;
                } else {
                    target_ = Target::skipped;
                }
                break;
            case Where::done: return false;
        }
        built_ = Json();
        if (target_ != Target::skipped) builder_.emplace(built_, false);
        depth_ = 0;
        return forward(std::forward<Call>(call), depthChange);
    }

    template <typename Call>
    bool forward(Call&& call, int depthChange) {
        if (target_ != Target::skipped && !call(*builder_)) return false;
        depth_ += depthChange;
        if (depth_ == 0) finish();
        return true;
    }

    void finish() {
        const Target target = std::exchange(target_, Target::none);
        builder_.reset();
        switch (target) {
            case Target::topValue: topValue_ = std::move(built_); break;
            case Target::schemaVersion: schemaVersion_ = std::move(built_); break;
            case Target::eventsValue: eventsValue_ = std::move(built_); break;
            case Target::event:
                if (!firstEventError_) {
                    try {
                        events_.push_back(json::Codec<WorkspaceEvent>::decode(built_));
                    } catch (json::DecodingError& error) {
                        firstEventError_ = json::nestedIndex(std::move(error), eventIndex_);
                    }
                }
                ++eventIndex_;
                break;
            case Target::none:
            case Target::skipped: break;
        }
    }

    std::size_t expectedEvents_ = 0;
    std::size_t nesting_ = 0;
    Where where_ = Where::start;
    bool topIsObject_ = false;
    std::string pendingKey_;

    Target target_ = Target::none;
    Json built_;
    std::optional<DomParser> builder_;
    int depth_ = 0;

    Json topValue_;
    std::optional<Json> schemaVersion_;
    bool eventsSeen_ = false;
    std::optional<Json> eventsValue_;
    std::vector<WorkspaceEvent> events_;
    std::optional<json::DecodingError> firstEventError_;
    std::size_t eventIndex_ = 0;
};

// The file's bytes as the parser pulls them, one piece of the stream at a time, so that
// the whole text is never held. The parser reads a stream buffer byte by byte through its
// inline fast path (a pointer compared and bumped) and calls `underflow` only once per
// piece. A failed read ends the input; the failure is kept for the caller, which reports
// it before anything the parser made of the bytes.
class StreamedText : public std::streambuf {
public:
    explicit StreamedText(PlatformFileStream& stream) : stream_(stream) {}

    // Reads what is left, so that a read failure after the point where the parser stopped
    // is still found.
    void drain() {
        setg(nullptr, nullptr, nullptr);
        while (underflow() != traits_type::eof()) setg(nullptr, nullptr, nullptr);
    }

    const std::optional<PlatformFileError>& failure() const { return failure_; }

protected:
    int_type underflow() override {
        if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
        if (finished_) return traits_type::eof();
        auto piece = stream_.next();
        if (!piece) {
            failure_ = std::move(piece.error());
            finished_ = true;
            return traits_type::eof();
        }
        if (piece->empty()) {
            finished_ = true;
            return traits_type::eof();
        }
        // The stream buffer's interface takes mutable pointers; the parser only reads.
        char* begin = const_cast<char*>(piece->data());
        setg(begin, begin, begin + piece->size());
        return traits_type::to_int_type(*gptr());
    }

private:
    PlatformFileStream& stream_;
    bool finished_ = false;
    std::optional<PlatformFileError> failure_;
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

}  // namespace

std::expected<WorkspaceEventLogEnvelope, json::DecodingError> decodeCurrent(std::string_view text) {
    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
    if (!JsonNesting::isWithinLimit(text)) return std::unexpected(notJSON());
    EnvelopeReader reader;
    if (!Json::sax_parse(text, &reader)) return std::unexpected(notJSON());
    return finish(reader);
}

std::expected<WorkspaceEventLogEnvelope, std::string> decodeCurrentFile(const std::filesystem::path& path) {
    // Parsed as it is read through the data-file reader's checks (no link followed,
    // nothing but a regular file, a stated size limit), so that the whole text and the
    // events are never held at once; the nesting bound is kept by the reader as the text
    // streams by. A failure to read wins over whatever the parser made of the bytes, as
    // it would had the file been read whole first.
    auto stream = PlatformFileStream::open(path);
    if (!stream) return std::unexpected(stream.error().description);
    StreamedText text(*stream);

    json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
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

}  // namespace dovede::WorkspaceEventLogReading
