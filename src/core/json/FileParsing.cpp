#include "core/json/FileParsing.hpp"

#include <algorithm>
#include <cstring>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/ValueBuilder.hpp"
#include "core/support/files/JsonFileStreamBuffer.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/types/JsonNesting.hpp"

namespace dovede::json::FileParsing {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

Failure notJSON() { return Failure{Failure::Kind::notJSON, "The given data was not valid JSON."}; }

Failure tooManyElements(std::size_t maximumElements) {
    return Failure{Failure::Kind::tooManyElements,
                   "The given data holds more than " + std::to_string(maximumElements) + " elements."};
}

// How much a read asks for: a file past its element bound is refused after little more than
// the piece that passes it.
constexpr std::size_t pieceBytes = std::size_t{16} << 10;

// A file's text in one block, with the tape's padding after it.
struct PaddedText {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

// The file's text in one block of the size it claims, counted piece by piece as it arrives:
// nothing more is read once the text nests too deeply or holds too many elements. The text
// ends at its first NUL byte, where nlohmann's lexer ends its input.
std::expected<PaddedText, Failure> readCounted(const std::filesystem::path& path, std::uint64_t maximumBytes,
                                               std::size_t maximumElements) {
    auto stream = PlatformFileStream::open(path, maximumBytes);
    if (!stream) return std::unexpected(Failure{Failure::Kind::unreadable, std::move(stream.error().description)});
    // Never cleared, only read into. Once it holds the size the file claimed, a read into
    // the padding tells whether the file grew since it was opened; one that did takes
    // another piece at a time, under the stream's limit.
    std::size_t capacity = static_cast<std::size_t>(stream->claimedBytes());
    PaddedText text{std::make_unique_for_overwrite<char[]>(capacity + TapeParser::padding), 0};
    JsonNesting::Scanner scanner;
    for (;;) {
        char* const at = text.bytes.get() + text.size;
        const std::size_t room = text.size < capacity ? std::min(capacity - text.size, pieceBytes) : TapeParser::padding;
        auto read = stream->readInto(at, room);
        if (!read) return std::unexpected(Failure{Failure::Kind::unreadable, std::move(read.error().description)});
        if (*read == 0) break;
        const std::string_view piece(at, *read);
        const std::size_t end = std::min(piece.find('\0'), piece.size());
        scanner.scan(piece.substr(0, end));
        text.size += end;
        if (text.size > capacity) {
            capacity = text.size + pieceBytes;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity + TapeParser::padding);
            std::memcpy(larger.get(), text.bytes.get(), text.size);
            text.bytes = std::move(larger);
        }
        if (scanner.extent().depth > JsonNesting::maximumDepth) return std::unexpected(notJSON());
        if (scanner.extent().elements > maximumElements) return std::unexpected(tooManyElements(maximumElements));
        if (end < piece.size()) break;
    }
    return text;
}

}  // namespace

std::expected<Json, Failure> parse(const std::filesystem::path& path, std::uint64_t maximumBytes,
                                   std::size_t maximumElements) {
    auto stream = PlatformFileStream::open(path, maximumBytes);
    if (!stream) return std::unexpected(Failure{Failure::Kind::unreadable, std::move(stream.error().description)});
    JsonFileStreamBuffer text(*stream);
    std::istream input(&text);
    Json value;
    ValueBuilder builder(value, maximumElements);
    const bool parsed = Json::sax_parse(input, &builder);
    if (!parsed) text.drain();
    if (text.failure()) return std::unexpected(Failure{Failure::Kind::unreadable, text.failure()->description});
    if (builder.stop() == ValueBuilder::Stop::tooManyElements) return std::unexpected(tooManyElements(maximumElements));
    if (!parsed) return std::unexpected(notJSON());
    return value;
}

TapeParser fileTapeParser() { return TapeParser(JsonNesting::maximumDepth + 1); }

std::expected<std::optional<TapeValue>, Failure> parseOnTape(const std::filesystem::path& path,
                                                            std::uint64_t maximumBytes, std::size_t maximumElements,
                                                            TapeParser& parser) {
    auto text = readCounted(path, maximumBytes, maximumElements);
    if (!text) return std::unexpected(std::move(text.error()));
    // nlohmann's lexer skips the mark.
    std::string_view document(text->bytes.get(), text->size);
    if (document.starts_with(byteOrderMark)) document.remove_prefix(byteOrderMark.size());
    const auto root = parser.parseInPlace(document);
    // The tape holds its own copies of the strings: the text is not kept beside them.
    text->bytes.reset();
    if (root) return root;
    if (parser.lastRefusal() == TapeParser::Refusal::notJSON) return std::unexpected(notJSON());
    return std::nullopt;
}

}  // namespace dovede::json::FileParsing
