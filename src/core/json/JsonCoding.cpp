/*
 * Turns JSON text into a bounded value tree, and turns JSON values into the basic C++ types that
 * the generic readers build on. Each decoder checks the JSON kind before taking the value and
 * throws a DecodingError when it cannot read it, while parse hands its error back in
 * std::expected. The Json and TapeValue overloads are parallel, so a rule changed in one belongs
 * in the other as well. Two settings reach the decoders without being arguments: the thread's date
 * mode, set by ScopedDateDecoding, and the current ScopedTextReuse.
 */
#include "core/json/JsonCoding.hpp"

#include <cmath>
#include <limits>
#include <memory>

#include "core/json/Iso8601.hpp"
#include "core/json/TextReuse.hpp"
#include "core/json/ValueBuilder.hpp"
#include "core/support/types/JsonNesting.hpp"
#include "core/support/types/JsonNumberLength.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::json {
namespace {

// One mode per thread: work handed to another thread inside a ScopedDateDecoding does not inherit
// its mode, and starts from internetDateTime.
thread_local DateDecoding tlsDateDecoding = DateDecoding::internetDateTime;

}  // namespace

DateDecoding currentDateDecoding() { return tlsDateDecoding; }

// The initializer saves the old mode before the body overwrites it, so scopes can nest.
ScopedDateDecoding::ScopedDateDecoding(DateDecoding decoding) : previous_(tlsDateDecoding) {
    tlsDateDecoding = decoding;
}

// Runs when a decode throws as well, so a failed lenient decode does not leave the thread lenient.
// Scopes must end on the thread that made them, in reverse order, or a stale mode is put back.
ScopedDateDecoding::~ScopedDateDecoding() { tlsDateDecoding = previous_; }

std::string Codec<std::string>::decode(const Json& json) {
    // The check comes before get_ref because nlohmann raises its own exception on a wrong type,
    // which the readers that catch DecodingError to add a coding path would let through.
    if (!json.is_string()) throwTypeMismatch("String", json);
    return json.get_ref<const std::string&>();
}

std::string Codec<std::string>::decode(const TapeValue& json) {
    if (!json.isString()) throwTypeMismatch("String", json);
    return std::string(json.string());
}

namespace {

SharedText sharedText(std::string_view characters) {
    // With a reuse scope in force the text is obtained through it; otherwise each call builds its
    // own SharedText.
    if (ScopedTextReuse* reuse = ScopedTextReuse::current()) return reuse->text(characters);
    return SharedText(characters);
}

}  // namespace

SharedText Codec<SharedText>::decode(const Json& json) {
    if (!json.is_string()) throwTypeMismatch("String", json);
    return sharedText(json.get_ref<const std::string&>());
}

SharedText Codec<SharedText>::decode(const TapeValue& json) {
    if (!json.isString()) throwTypeMismatch("String", json);
    return sharedText(json.string());
}

IdentifierText Codec<IdentifierText>::decode(const Json& json) {
    if (!json.is_string()) throwTypeMismatch("String", json);
    return IdentifierText(json.get_ref<const std::string&>());
}

IdentifierText Codec<IdentifierText>::decode(const TapeValue& json) {
    if (!json.isString()) throwTypeMismatch("String", json);
    return IdentifierText(json.string());
}

bool Codec<bool>::decode(const Json& json) {
    // Numbers are not coerced: 0 and 1 are type mismatches here.
    if (!json.is_boolean()) throwTypeMismatch("Bool", json);
    return json.get<bool>();
}

bool Codec<bool>::decode(const TapeValue& json) {
    if (!json.isBoolean()) throwTypeMismatch("Bool", json);
    return json.boolean();
}

std::int64_t Codec<std::int64_t>::decode(const Json& json) {
    if (json.is_number_integer()) {
        // is_number_integer is true for unsigned values too, and get does not check the range:
        // 9223372036854775808 would wrap to a negative number without this test.
        if (json.is_number_unsigned() &&
            json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throwDataCorrupted("Number " + json.dump() + " does not fit in Int64.");
        }
        return json.get<std::int64_t>();
    }
    if (json.is_number_float()) {
        const double value = json.get<double>();
        // Accepts a float that holds a whole number: 3.0 reads as 3, while 3.5 is refused. The
        // bound keeps the cast defined, since converting a double outside the Int64 range is
        // undefined behaviour. It sits a little below 2^63, so whole floats from 9.2e18 up are
        // refused too.
        if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 9.2e18) {
            return static_cast<std::int64_t>(value);
        }
        throwDataCorrupted("Number " + json.dump() + " is not representable as an integer.");
    }
    // Reached by anything that is not a number; the string "5" is a mismatch, not a 5.
    throwTypeMismatch("Int", json);
}

std::int64_t Codec<std::int64_t>::decode(const TapeValue& json) {
    if (json.isSignedInteger()) return json.signedInteger();
    if (json.isUnsignedInteger()) {
        const std::uint64_t value = json.unsignedInteger();
        // 9223372036854775807 passes and the next integer up fails, the same limit as for Json.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throwDataCorrupted("Number " + std::to_string(value) + " does not fit in Int64.");
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.isFloat()) {
        const double value = json.floating();
        if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 9.2e18) {
            return static_cast<std::int64_t>(value);
        }
        // The number as nlohmann writes it, so that the sentence is the same on both roads.
        throwDataCorrupted("Number " + Json(value).dump() + " is not representable as an integer.");
    }
    throwTypeMismatch("Int", json);
}

double Codec<double>::decode(const Json& json) {
    // Integers are accepted as well, so 3 reads as 3.0. Beyond 2^53 the result is rounded:
    // 9007199254740993 reads as 9007199254740992.
    if (!json.is_number()) throwTypeMismatch("Double", json);
    return json.get<double>();
}

double Codec<double>::decode(const TapeValue& json) {
    if (!json.isNumber()) throwTypeMismatch("Double", json);
    return json.number();
}

Json Codec<Instant>::encode(const Instant& value) { return iso8601::format(value); }

namespace {
// Shared by both decode overloads, so the mode in force applies alike to either kind of value. In
// the strict mode a text that fails is an error at once, with no second try in the lenient form.
Instant instantFromText(std::string_view text) {
    if (tlsDateDecoding == DateDecoding::internetDateTime) {
        if (auto instant = iso8601::parseInternetDateTime(text, false)) return *instant;
        throwDataCorrupted("Expected date string to be ISO8601-formatted.");
    }
    // A server writes its times in UTC; a time without a zone is read as UTC too, so the
    // same reply means the same instant on every computer whatever its time zone.
    if (auto instant = iso8601::parseLenient(text, 0)) return *instant;
    // The document's own text, quoted: a server's answer reaches a person's sentence so.
    throwDataCorrupted("Invalid ISO-8601 date: " + IsolatedText::quotedReason(text));
}

UUID uuidFromText(std::string_view text) {
    if (auto uuid = UUID::parse(text)) return *uuid;
    throwDataCorrupted("Attempted to decode UUID from invalid UUID string.");
}
}  // namespace

Instant Codec<Instant>::decode(const Json& json) {
    if (!json.is_string()) throwTypeMismatch("String", json);
    return instantFromText(json.get_ref<const std::string&>());
}

Instant Codec<Instant>::decode(const TapeValue& json) {
    if (!json.isString()) throwTypeMismatch("String", json);
    return instantFromText(json.string());
}

Json Codec<UUID>::encode(const UUID& value) { return value.uuidString(); }

UUID Codec<UUID>::decode(const Json& json) {
    if (!json.is_string()) throwTypeMismatch("String", json);
    return uuidFromText(json.get_ref<const std::string&>());
}

UUID Codec<UUID>::decode(const TapeValue& json) {
    if (!json.isString()) throwTypeMismatch("String", json);
    return uuidFromText(json.string());
}

// Looks up each case name in the object, so members that match no case go unnoticed. The result
// borrows: its payload refers into `value` and its name views the caller's characters, so both
// must outlive it. The case names must be distinct, as a name listed twice would be counted twice.
UnionCase<Json> readUnion(const Json& value, std::initializer_list<std::string_view> caseNames) {
    expectObject(value);
    const Json* payload = nullptr;
    std::size_t index = 0;
    std::string_view name;
    std::size_t found = 0;
    std::size_t position = 0;
    for (std::string_view caseName : caseNames) {
        auto it = value.find(caseName);
        if (it != value.end()) {
            // The loop goes on after a match so that a second case is seen: with cases a and b,
            // {"a":1,"z":2} counts one and passes, {"a":1,"b":2} counts two and fails.
            ++found;
            payload = &*it;
            index = position;
            name = caseName;
        }
        ++position;
    }
    // This must come before the dereference below, because payload is still null when nothing
    // matched.
    if (found != 1) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    }
    return UnionCase<Json>{index, name, *payload};
}

UnionCase<Json> readUnion(const Json& value, const std::vector<std::string_view>& caseNames) {
    expectObject(value);
    const Json* payload = nullptr;
    std::size_t index = 0;
    std::string_view name;
    std::size_t found = 0;
    // Same matching as the overload above, with the loop position serving as the index handed
    // back.
    for (std::size_t position = 0; position < caseNames.size(); ++position) {
        auto it = value.find(caseNames[position]);
        if (it != value.end()) {
            ++found;
            payload = &*it;
            index = position;
            name = caseNames[position];
        }
    }
    if (found != 1) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    }
    return UnionCase<Json>{index, name, *payload};
}

namespace {
// Over a tape, the members are walked once and each key looked up among the case names.
// A key repeated counts once, with its last value, as in nlohmann's object.
UnionCase<TapeValue> readTapeUnion(const TapeValue& value, const std::string_view* names, std::size_t count) {
    expectObject(value);
    std::optional<TapeValue> payload;
    std::size_t index = 0;
    std::size_t found = 0;
    value.forEachMember([&](std::string_view key, const TapeValue& member) {
        for (std::size_t position = 0; position < count; ++position) {
            if (!TapeValue::sameName(names[position], key)) continue;
            // Counts distinct cases, not members. For {"a":1,"a":2} the second "a" has the same
            // position, so found stays 1 and the payload becomes 2; a following "b" would make it
            // 2. The test for zero is needed because index starts at 0, which is also the first
            // case's position.
            if (found == 0 || position != index) ++found;
            index = position;
            payload = member;
            // Leaves only the lambda; the walk goes on to the next member.
            return;
        }
    });
    if (found != 1) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    }
    // The name is taken from the case list, not from the document's key, so it lives as long as
    // the caller's characters.
    return UnionCase<TapeValue>{index, names[index], *payload};
}
}  // namespace

UnionCase<TapeValue> readUnion(const TapeValue& value, std::initializer_list<std::string_view> caseNames) {
    // An initializer_list is a contiguous array, so pointer and count let both overloads share one
    // body.
    return readTapeUnion(value, caseNames.begin(), caseNames.size());
}

UnionCase<TapeValue> readUnion(const TapeValue& value, const std::vector<std::string_view>& caseNames) {
    return readTapeUnion(value, caseNames.data(), caseNames.size());
}

Json writeUnion(std::string_view caseName, Json payload) {
    Json out = Json::object();
    out[std::string(caseName)] = std::move(payload);
    return out;
}

// Meant to be nested in writeUnion: writeUnion("text", unlabelled("x")) gives {"text":{"_0":"x"}}.
Json unlabelled(Json value) {
    Json out = Json::object();
    out["_0"] = std::move(value);
    return out;
}

bool allTextIsValidUTF8(const Json& value) {
    // An explicit list instead of recursion: the value may come from anywhere.
    std::vector<const Json*> pending{&value};
    while (!pending.empty()) {
        // Refers to the value itself, not to the vector's slot, so it stays valid through the pop
        // and through any reallocation by the pushes below.
        const Json& current = *pending.back();
        pending.pop_back();
        if (current.is_string()) {
            if (!text::isValidUTF8(current.get_ref<const std::string&>())) return false;
        } else if (current.is_object()) {
            for (auto it = current.begin(); it != current.end(); ++it) {
                // Keys are checked here because only member values go on the list.
                if (!text::isValidUTF8(it.key())) return false;
                pending.push_back(&it.value());
            }
        } else if (current.is_array()) {
            for (const auto& element : current) pending.push_back(&element);
        }
    }
    return true;
}

std::expected<Json, DecodingError> parse(std::string_view text) {
    // The largest size_t leaves the element count unbounded in practice; the nesting and number
    // length limits still apply.
    return parse(text, std::numeric_limits<std::size_t>::max());
}

std::expected<Json, DecodingError> parse(std::string_view text, std::size_t maximumElements) {
    // The builder refuses text nested deeper than the bound, which would overflow the stack
    // in whatever recurses over the value later, and stops once past the elements.
    // A number longer than any value holds is refused before the parser copies it.
    if (!JsonNumberLength::isWithinLimit(text)) {
        return std::unexpected(DecodingError(DecodingError::Kind::dataCorrupted, "The given data was not valid JSON."));
    }
    Json json;
    ValueBuilder builder(json, maximumElements);
    // False means either malformed text or a builder that stopped the parse, so the builder is
    // asked which. Only the element limit gets its own sentence; too deep a nesting is reported as
    // invalid JSON.
    if (!Json::sax_parse(text, &builder)) {
        if (builder.stop() == ValueBuilder::Stop::tooManyElements) {
            return std::unexpected(DecodingError(DecodingError::Kind::dataCorrupted,
                                                 "The given data holds more than " +
                                                     std::to_string(maximumElements) + " elements."));
        }
        return std::unexpected(
            DecodingError(DecodingError::Kind::dataCorrupted, "The given data was not valid JSON."));
    }
    return json;
}

}  // namespace dovede::json
