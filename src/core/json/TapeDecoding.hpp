#pragma once

// Decoding large documents through simdjson's tape (`TapeParser`) with nlohmann's reader as
// the reference. For .cpp files only (pulls in nlohmann/json.hpp through JsonCoding.hpp),
// and only for types whose codec defines its tape reader.
//
// The tape road reads what it reads plainly and leaves every other document to nlohmann:
// text that is not JSON, a value that does not decode, a number simdjson refuses (an
// integer beyond 64 bits, which nlohmann reads as a double), text nested near the bound.
// Whatever it does read, it reads into the value nlohmann's road gives, so the combined
// readers succeed and fail exactly as nlohmann alone does, with its sentences.

#include <algorithm>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/ArrayDecoding.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/TapeParser.hpp"
#include "core/support/types/JsonNesting.hpp"

namespace dovede::json {

namespace tape {

// A parser for whole documents. No document deeper than JsonNesting::maximumDepth passes
// it, however simdjson counts its levels: nlohmann's road refuses those, and the tape road
// must never take what that road refuses.
inline TapeParser documentParser() { return TapeParser(JsonNesting::maximumDepth - 1); }

// The elements of an array are parsed a run at a time, each run made an array of its own:
// large enough to spare the parser's fixed costs, small enough to stay in the cache, and
// never the whole listing's tape at once.
inline constexpr std::size_t runBytes = std::size_t{1} << 18;

// Copies the text from `first` to `last` (both views into one text, `last` not before
// `first`) into `buffer` as one array, followed by the parser's padding, and returns the
// array's text.
std::string_view runAsArray(std::string& buffer, std::string_view first, std::string_view last);

}  // namespace tape

// The document read by the tape road alone: nothing when it leaves the document to nlohmann.
template <typename T>
std::optional<T> decodeTextOnTape(std::string_view text, DateDecoding dates = DateDecoding::internetDateTime) {
    ScopedDateDecoding scope(dates);
    TapeParser parser = tape::documentParser();
    const auto root = parser.parse(text);
    if (!root) return std::nullopt;
    try {
        return Codec<T>::decode(*root);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// A top-level array read by the tape road alone, a run of elements at a time: nothing when
// it leaves the document to nlohmann. `enclosingLevels`: how deep the array's elements sit
// in the document nlohmann's road bounds (none for a listing, whose elements it bounds one
// by one). `textIsPadded`: `TapeParser::padding` bytes after the text are readable, so an
// element larger than a run is parsed where it lies instead of copied into a run of its
// own.
template <typename T>
std::optional<std::vector<T>> decodeArrayTextOnTape(std::string_view text,
                                                    DateDecoding dates = DateDecoding::internetDateTime,
                                                    std::size_t enclosingLevels = 0, bool textIsPadded = false) {
    const auto elements = topLevelArrayElements(text);
    if (!elements) return std::nullopt;
    ScopedDateDecoding scope(dates);
    // An element sits one level deeper in its run than alone: the run's parser keeps the
    // bound nlohmann's road keeps for the element, however simdjson counts its levels.
    TapeParser parser(JsonNesting::maximumDepth - enclosingLevels);
    std::string buffer;
    std::vector<T> out;
    out.reserve(elements->size());
    // An element alone sits one level less deep than in a run.
    std::optional<TapeParser> alone;
    std::size_t next = 0;
    while (next < elements->size()) {
        const std::string_view first = (*elements)[next];
        if (textIsPadded && first.size() > tape::runBytes) {
            if (!alone) alone.emplace(JsonNesting::maximumDepth - enclosingLevels - 1);
            const auto element = alone->parseInPlace(first);
            if (!element) return std::nullopt;
            try {
                out.push_back(Codec<T>::decode(*element));
            } catch (const DecodingError&) {
                return std::nullopt;
            }
            ++next;
            continue;
        }
        std::size_t last = next;
        const char* runStart = (*elements)[next].data();
        while (last + 1 < elements->size() &&
               static_cast<std::size_t>((*elements)[last + 1].data() + (*elements)[last + 1].size() - runStart) <=
                   tape::runBytes) {
            ++last;
        }
        const auto run = parser.parseInPlace(tape::runAsArray(buffer, (*elements)[next], (*elements)[last]));
        if (!run || !run->isArray() || run->size() != last - next + 1) return std::nullopt;
        try {
            for (const TapeValue element : run->elements()) out.push_back(Codec<T>::decode(element));
        } catch (const DecodingError&) {
            return std::nullopt;
        }
        next = last + 1;
    }
    return out;
}

// The document as nlohmann's `decodeText` reads it, read on the tape when it can be.
template <typename T>
std::expected<T, DecodingError> decodeLargeText(std::string_view text,
                                                DateDecoding dates = DateDecoding::internetDateTime) {
    if (auto fast = decodeTextOnTape<T>(text, dates)) return std::move(*fast);
    return decodeText<T>(text, dates);
}

// The array as `decodeArrayText` reads it (element by element through nlohmann), read on
// the tape when it can be.
template <typename T>
std::expected<std::vector<T>, DecodingError> decodeLargeArrayText(std::string_view text,
                                                                  DateDecoding dates = DateDecoding::internetDateTime) {
    if (auto fast = decodeArrayTextOnTape<T>(text, dates)) return std::move(*fast);
    return decodeArrayText<T>(text, dates);
}

}  // namespace dovede::json
