#pragma once

// Parsing a data file as it is read, for .cpp files only (pulls in nlohmann/json.hpp).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "core/json/JsonValues.hpp"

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

}  // namespace dovede::json::FileParsing
