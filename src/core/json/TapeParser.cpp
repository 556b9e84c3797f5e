#include "core/json/TapeParser.hpp"

#include <simdjson.h>

#include <string>

#include "core/support/types/JsonNumberLength.hpp"

namespace dovede::json {

static_assert(TapeParser::padding >= simdjson::SIMDJSON_PADDING);

struct TapeParser::State {
    simdjson::dom::parser parser;
    std::size_t maximumDepth = 0;
    std::string padded;
    Refusal refusal = Refusal::notJSON;
};

namespace {

// The refusals nlohmann's parser makes as well, whatever else the text holds.
TapeParser::Refusal refusalOf(simdjson::error_code error) {
    switch (error) {
        case simdjson::TAPE_ERROR:
        case simdjson::STRING_ERROR:
        case simdjson::T_ATOM_ERROR:
        case simdjson::F_ATOM_ERROR:
        case simdjson::N_ATOM_ERROR:
        case simdjson::UTF8_ERROR:
        case simdjson::EMPTY:
        case simdjson::UNESCAPED_CHARS:
        case simdjson::UNCLOSED_STRING:
        case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
        case simdjson::TRAILING_CONTENT: return TapeParser::Refusal::notJSON;
        default: return TapeParser::Refusal::leftToNlohmann;
    }
}

}  // namespace

TapeParser::TapeParser(std::size_t maximumDepth) : state_(std::make_unique<State>()) {
    state_->maximumDepth = maximumDepth;
}

TapeParser::~TapeParser() = default;

std::optional<TapeValue> TapeParser::parse(std::string_view text) {
    state_->padded.reserve(text.size() + padding);
    state_->padded.assign(text);
    return parseInPlace(std::string_view(state_->padded.data(), text.size()));
}

std::optional<TapeValue> TapeParser::parseInPlace(std::string_view text) {
    // The same bound as every other reader's, so a document reads the same on either road.
    state_->refusal = Refusal::notJSON;
    if (!JsonNumberLength::isWithinLimit(text)) return std::nullopt;
    auto& parser = state_->parser;
    // Room for the text is made at the depth asked for; a parser only ever grows.
    if (parser.capacity() < text.size() || parser.max_depth() != state_->maximumDepth) {
        if (parser.allocate(std::max(text.size(), parser.capacity()), state_->maximumDepth) != simdjson::SUCCESS) {
            state_->refusal = Refusal::leftToNlohmann;
            return std::nullopt;
        }
    }
    simdjson::dom::element root;
    if (const auto error =
            parser.parse(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), false).get(root);
        error != simdjson::SUCCESS) {
        state_->refusal = refusalOf(error);
        return std::nullopt;
    }
    // The root of simdjson's tape is a word of its own; the document's value follows it.
    return TapeValue(parser.doc.tape.get(), parser.doc.string_buf.get(), 1);
}

TapeParser::Refusal TapeParser::lastRefusal() const { return state_->refusal; }

}  // namespace dovede::json
