#include "core/json/FileParsing.hpp"

#include <istream>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/ValueBuilder.hpp"
#include "core/support/files/JsonFileStreamBuffer.hpp"
#include "core/support/files/PlatformFileRead.hpp"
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
    auto read = PlatformFileRead::readAll(path, maximumBytes, TapeParser::padding);
    if (!read) return std::unexpected(Failure{Failure::Kind::unreadable, std::move(read.error().description)});
    std::string text = std::move(*read);
    // nlohmann's lexer skips the mark and takes a NUL byte for the end of its input.
    std::string_view document(text);
    document = document.substr(0, document.find('\0'));
    if (document.starts_with(byteOrderMark)) document.remove_prefix(byteOrderMark.size());
    const auto extent = JsonNesting::extent(document);
    if (extent.depth > JsonNesting::maximumDepth) return std::unexpected(notJSON());
    if (extent.elements > maximumElements) return std::unexpected(tooManyElements(maximumElements));
    const auto root = parser.parseInPlace(document);
    // The tape holds its own copies of the strings: the text is not kept beside them.
    text = std::string();
    if (root) return root;
    if (parser.lastRefusal() == TapeParser::Refusal::notJSON) return std::unexpected(notJSON());
    return std::nullopt;
}

}  // namespace dovede::json::FileParsing
