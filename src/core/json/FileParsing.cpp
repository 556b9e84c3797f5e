#include "core/json/FileParsing.hpp"

#include <istream>
#include <utility>

#include "core/json/ValueBuilder.hpp"
#include "core/support/files/JsonFileStreamBuffer.hpp"
#include "core/support/files/PlatformFileStream.hpp"

namespace dovede::json::FileParsing {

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
    if (builder.stop() == ValueBuilder::Stop::tooManyElements) {
        return std::unexpected(Failure{Failure::Kind::tooManyElements, "The given data holds more than " +
                                                                   std::to_string(maximumElements) + " elements."});
    }
    if (!parsed) return std::unexpected(Failure{Failure::Kind::notJSON, "The given data was not valid JSON."});
    return value;
}

}  // namespace dovede::json::FileParsing
