#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "core/json/TapeValue.hpp"

namespace dovede::json {

// Parses large JSON documents (simdjson) into a tape read through `TapeValue`, without a
// node allocated per value. One parser keeps its buffers from one document to the next; a
// document's values stay valid until the next parse or the parser's end.
//
// Only .cpp files see simdjson's header: this one hides it.
class TapeParser {
public:
    // Bytes that must be readable after a text handed to `parseInPlace`.
    static constexpr std::size_t padding = 64;

    // `maximumDepth`: arrays and objects nested deeper than this make the text unreadable.
    explicit TapeParser(std::size_t maximumDepth);
    ~TapeParser();
    TapeParser(const TapeParser&) = delete;
    TapeParser& operator=(const TapeParser&) = delete;

    // The document's root value, or nothing when the text is not JSON (or is nested too
    // deeply, or holds a number simdjson does not read, such as an integer beyond 64 bits).
    // The text is copied into the parser's padded buffer first.
    std::optional<TapeValue> parse(std::string_view text);
    // The same without the copy: `padding` bytes after the text must be readable (their
    // content does not matter).
    std::optional<TapeValue> parseInPlace(std::string_view text);

    // Why the last parse gave nothing. `notJSON`: nlohmann's parser refuses the text too
    // (its structure, a string, a literal, its UTF-8, a number past the length bound).
    // `leftToNlohmann`: the text may be JSON that simdjson does not read (a number it
    // refuses, among them an integer beyond 64 bits, which nlohmann reads as a double;
    // nesting past the parser's depth; no memory for the tape). A UTF-8 byte order mark
    // before the value is one of the structural refusals here, where nlohmann skips it: a
    // reader that gives the text to both strips it first.
    enum class Refusal { notJSON, leftToNlohmann };
    Refusal lastRefusal() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace dovede::json
