#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "core/models/worldmodel/YondelSourceFactBody.hpp"
#include "core/models/worldmodel/YondelSourceFactInput.hpp"

// The JSON forms of the source-fact contract "yondel.source-facts.v1", read strictly: every
// object carries exactly its keys, booleans are literals, the cross-field rules hold, and a
// fact body reads only when its payload fits its kind. Failures are sentences for logs;
// the contract treats every one of them alike.
namespace dovede::YondelSourceFactJson {

// The largest input document accepted, in bytes (a document of exactly this size passes).
inline constexpr std::size_t maximumInputBytes = 262'144;

// Whether the bytes are within the size limit (checked before parsing) and exactly what
// the canonical writer writes for the value they hold: compact, keys sorted, "/" not
// escaped, no byte-order mark, no final line break, no key twice.
bool isCanonicalJSON(std::string_view bytes);

std::expected<YondelSourceFactInput, std::string> decodeInput(std::string_view text);
std::expected<YondelSourceFactBody, std::string> decodeBody(std::string_view text);

// The canonical bytes (compact, keys sorted); an input writes every key, absent as null,
// and a body leaves out absent entity references.
std::string encodeInput(const YondelSourceFactInput& input);
std::string canonicalBody(const YondelSourceFactBody& body);

// Whether the payload's codes and entity references fit the kind.
bool accepts(YondelSourceFactKind kind, const YondelSourceFactPayload& payload);

}  // namespace dovede::YondelSourceFactJson
