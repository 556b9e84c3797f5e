#pragma once

// Parsing a data file as it is read, for .cpp files only (pulls in nlohmann/json.hpp).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/json/JsonValues.hpp"
#include "core/json/TapeParser.hpp"
#include "core/json/TapeValue.hpp"

namespace dovede::json::FileParsing {

struct Failure {
    enum class Kind {
        // The file could not be read: missing, not a regular file, past its limit, a failed
        // read. A reader says so rather than calling the content damaged.
        unreadable,
        // Its content is not JSON, or nests too deeply.
        notJSON,
        // It holds more elements than the reader allows.
        tooManyElements,
    };
    Kind kind;
    std::string message;
};

// The file's JSON value, parsed as the file is read under the data-file reader's checks
// (no link followed, nothing but a regular file, `maximumBytes` counted on the bytes as
// they arrive), so the text is never held whole, and long strings are held once, by the
// value. At most `maximumElements` elements are built (see `json::parse`); a number longer
// than `JsonNumberLength::longestNumber` ends the parse as not JSON before it is held whole.
// A failure to read wins over whatever the parser made of the bytes.
std::expected<Json, Failure> parse(const std::filesystem::path& path, std::uint64_t maximumBytes,
                                   std::size_t maximumElements);

// The same file's JSON on `parser`'s tape, for a reader whose file is small enough to hold
// whole: read into one buffer of the size the file claims (never grown by doubling), its
// depth and elements counted as the pieces arrive (the bounds and failures of `parse`: a
// file past them is refused after little more than the piece that passes them, before
// anything is built), then parsed in place. The text is handed back before this returns;
// the value's strings are the parser's own copies, valid while it keeps this document.
// Nothing when the tape leaves the document to `parse`: a number simdjson does not read (an
// integer beyond 64 bits, which nlohmann reads as a double) or no memory for its tape. What
// the tape does read, it reads as nlohmann does: a byte order mark before the value is
// skipped, and the text ends at its first NUL byte.
std::expected<std::optional<TapeValue>, Failure> parseOnTape(const std::filesystem::path& path,
                                                            std::uint64_t maximumBytes, std::size_t maximumElements,
                                                            TapeParser& parser);

// A parser for `parseOnTape`: it takes every depth the scan before it lets through.
TapeParser fileTapeParser();

}  // namespace dovede::json::FileParsing
