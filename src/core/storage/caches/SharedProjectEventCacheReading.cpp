#include "core/storage/caches/SharedProjectEventCacheReading.hpp"

#include <charconv>
#include <cstdint>
#include <utility>

#include "core/json/TapeDecoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"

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

std::optional<SharedProjectEventCacheEnvelope> laidOutOnTape(std::string_view text) {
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
        rest->substr(layoutOpening.size()), json::DateDecoding::internetDateTime, 2);
    if (!events) return std::nullopt;
    return SharedProjectEventCacheEnvelope{version->first, sequence->first, std::move(*events)};
}

}  // namespace

std::optional<SharedProjectEventCacheEnvelope> decodeOnTape(std::string_view text) {
    if (auto laidOut = laidOutOnTape(text)) return laidOut;
    return json::decodeTextOnTape<SharedProjectEventCacheEnvelope>(text, json::DateDecoding::internetDateTime);
}

std::expected<SharedProjectEventCacheEnvelope, json::DecodingError> decode(std::string_view text) {
    if (auto fast = decodeOnTape(text)) return std::move(*fast);
    return json::decodeText<SharedProjectEventCacheEnvelope>(text, json::DateDecoding::internetDateTime);
}

}  // namespace dovede::SharedProjectEventCacheReading
