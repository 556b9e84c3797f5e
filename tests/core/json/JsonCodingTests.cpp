/*
 * Pins down how values become JSON text and how text becomes values or errors. Sample and its
 * Codec drive the record tests, where a decoding failure is checked by kind, description and path.
 * Other tests cover unions, maps keyed by identifiers, dates, the writer's canonical and pretty
 * forms, repair of bad UTF-8, the nesting limit and strict scalars. Most are tables of cases run
 * through one loop, with SCOPED_TRACE naming the case that failed. The date test changes ICU's
 * default time zone for the whole process and puts it back when it ends.
 */
#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <memory>
#include <unordered_map>

#include "core/json/Iso8601.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/blockers/RelianceEpisodeID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Sha256.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace json_coding_tests {

using json::Json;
using testing::parseJson;

// Has one field for each way of reading used in the codec below: name is required, note is
// optional, and items falls back to an empty list.
struct Sample {
    std::string name;
    std::optional<std::string> note;
    std::vector<WorkItemID> items;
    friend bool operator==(const Sample&, const Sample&) = default;
};

}  // namespace json_coding_tests
}  // namespace dovede

template <>
struct dovede::json::Codec<dovede::json_coding_tests::Sample> {
    static Json encode(const dovede::json_coding_tests::Sample& value) {
        Json out = Json::object();
        write(out, "name", value.name);
        // An absent note leaves out the key altogether instead of writing null.
        writeIfPresent(out, "note", value.note);
        write(out, "items", value.items);
        return out;
    }
    static dovede::json_coding_tests::Sample decode(const Json& json) {
        // Runs before any key is looked up, so an array such as [1] fails as a type mismatch with
        // an empty path and not as a missing name.
        expectObject(json);
        // The fields are read in this order, so an empty object fails on name. The fallback for
        // items covers a missing key; a value of the wrong type, such as "x", still fails.
        return dovede::json_coding_tests::Sample{readRequired<std::string>(json, "name"), readOptional<std::string>(json, "note"),
                              readOr<std::vector<dovede::WorkItemID>>(json, "items", {})};
    }
};

namespace dovede {
namespace json_coding_tests {

TEST(JsonRecords, OptionalFieldsAreOmittedAndNullReadsAsAbsent) {
    EXPECT_EQ(testing::canonicalJSON(Sample{"a", std::nullopt, {}}), R"({"items":[],"name":"a"})");
    // Three rules in one text: a null note reads as absent, the unknown key extra is ignored, and
    // the missing items become an empty list.
    auto decoded = json::decodeText<Sample>(R"({"name":"a","note":null,"extra":1})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, (Sample{"a", std::nullopt, {}}));
}

TEST(JsonRecords, ErrorsNameTheProblemAndWhereItHappened) {
    struct Case {
        const char* text;
        json::DecodingError::Kind kind;
        const char* description;
        // Where the failure happened, with array positions counted from zero: the 2 in ["x",2] is
        // at items[1]. For a missing key the path is that of the object that lacks it, so it is
        // empty at the top level, while a null value is reported at its own key.
        const char* path;
    };
    const Case cases[] = {
        {R"({})", json::DecodingError::Kind::keyNotFound, R"(No value associated with key "name".)", ""},
        {R"({"name":null})", json::DecodingError::Kind::valueNotFound, "Expected value but found null instead.",
         "name"},
        {R"({"name":1})", json::DecodingError::Kind::typeMismatch,
         "Expected to decode String but found a number instead.", "name"},
        {R"({"name":"a","items":"x"})", json::DecodingError::Kind::typeMismatch,
         "Expected to decode Array but found a string instead.", "items"},
        {R"({"name":"a","items":["x",2]})", json::DecodingError::Kind::typeMismatch,
         "Expected to decode String but found a number instead.", "items[1]"},
        {R"([1])", json::DecodingError::Kind::typeMismatch,
         "Expected to decode Dictionary<String, Any> but found an array instead.", ""},
        {R"({"name":)", json::DecodingError::Kind::dataCorrupted, "The given data was not valid JSON.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto decoded = json::decodeText<Sample>(c.text);
        // Stops the test if the text was accepted, since error() may be read only from a failed
        // result.
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().kind, c.kind);
        EXPECT_EQ(decoded.error().description, c.description);
        EXPECT_EQ(decoded.error().codingPath, c.path);
    }
}

TEST(JsonUnions, ExactlyOneKnownCaseKeyIsRequired) {
    const std::initializer_list<std::string_view> cases{"operating", "challenged"};
    // The index is the position in the list of cases, so challenged gives 1. The unknown key other
    // does not count towards the one key required.
    EXPECT_EQ(json::readUnion(parseJson(R"({"challenged":{},"other":1})"), cases).index, 1u);

    // No keys, no known key and two known keys all give the same error.
    for (const char* text : {R"({})", R"({"other":{}})", R"({"operating":{},"challenged":{}})"}) {
        SCOPED_TRACE(text);
        try {
            json::readUnion(parseJson(text), cases);
            // Reached only if readUnion returned without throwing.
            FAIL() << "expected a failure";
        } catch (const json::DecodingError& error) {
            EXPECT_EQ(error.kind, json::DecodingError::Kind::typeMismatch);
            EXPECT_EQ(error.description, "Invalid number of keys found, expected one.");
        }
    }
    EXPECT_EQ(json::canonical(json::writeUnion("operating")), R"({"operating":{}})");
    // An unlabelled value is stored under the key _0 inside its case's object, and reading it back
    // needs that object: the bare string "hi" is refused below.
    EXPECT_EQ(json::canonical(json::writeUnion("text", json::unlabelled("hi"))), R"({"text":{"_0":"hi"}})");
    EXPECT_EQ(json::readUnlabelled<std::string>(parseJson(R"({"_0":"hi"})")), "hi");
    EXPECT_THROW(json::readUnlabelled<std::string>(parseJson(R"("hi")")), json::DecodingError);
}

TEST(JsonFlatMaps, IdentifierKeyedDictionariesAreFlatArrays) {
    using Map = std::unordered_map<WorkItemID, RelianceEpisodeID>;
    // Filled with work.b first, in a map that has no order of its own, so the expected text shows
    // that the entries are written sorted by key. Keys and values alternate in a single array.
    Map map{{WorkItemID("work.b"), RelianceEpisodeID("e2")}, {WorkItemID("work.a"), RelianceEpisodeID("e1")}};
    EXPECT_EQ(json::canonical(json::encode(map)), R"(["work.a","e1","work.b","e2"])");

    // A repeated key is not an error; the later pair replaces the earlier one.
    auto duplicate = json::decodeText<Map>(R"(["k","first","k","last"])");
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->at(WorkItemID("k")), RelianceEpisodeID("last"));

    // Three entries leave "x" as a key without a value, which is corrupted data. An ordinary JSON
    // object is refused as well.
    auto odd = json::decodeText<Map>(R"(["k","v","x"])");
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error().kind, json::DecodingError::Kind::dataCorrupted);
    EXPECT_FALSE(json::decodeText<Map>(R"({"k":"v"})"));
}

TEST(JsonDates, WrittenAsWholeSecondsUTCAndReadByTheDocumentsRule) {
    // Reference seconds count from the start of 2001 in UTC: 801,144,000 seconds are 9,272.5 days,
    // which ends at noon on 22 May 2026.
    const Instant reference = Instant::fromReferenceSeconds(801'144'000);
    EXPECT_EQ(iso8601::format(reference), "2026-05-22T12:00:00Z");
    // The fraction is dropped, not rounded: 0.75 of a second later still prints as 12:00:00.
    EXPECT_EQ(iso8601::format(reference.addingSeconds(0.75)), "2026-05-22T12:00:00Z");
    // Times before 1970 must count backwards, so -1 is the last second of 1969.
    EXPECT_EQ(iso8601::format(Instant::fromUnixSeconds(std::int64_t{-1})), "1969-12-31T23:59:59Z");

    struct Case {
        const char* text;
        // In both columns nullopt means that this way of reading must refuse the text. The lenient
        // one is compared in microseconds so that a kept fraction shows.
        std::optional<std::int64_t> strictSeconds;
        std::optional<std::int64_t> lenientMicros;
    };
    const std::int64_t base = reference.wholeUnixSeconds();
    // A zone far from UTC, so a zone-less time read in the computer's zone would show.
    struct DefaultZone {
        // Member initialisers run before the constructor body, so this saves the old zone before
        // it is replaced.
        std::unique_ptr<icu::TimeZone> previous{icu::TimeZone::createDefault()};
        // ICU takes ownership of the new zone here, so it must not be deleted by the test.
        DefaultZone() { icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Pacific/Kiritimati")); }
        // setDefault copies the zone, and previous still frees its own object. Being a destructor,
        // this also runs if the test leaves early, so later tests do not inherit the changed zone.
        ~DefaultZone() { icu::TimeZone::setDefault(*previous); }
    } zone;
    const Case cases[] = {
        {"2026-05-22T12:00:00Z", base, base * 1'000'000},
        {"2026-05-22T13:00:00+01:00", base, base * 1'000'000},
        {"2026-05-22T13:00:00+0100", base, base * 1'000'000},
        {"2026-05-22T12:00:00.250Z", std::nullopt, base * 1'000'000 + 250'000},
        // Without a zone: read as UTC, whatever the computer's zone; six fraction digits or none.
        {"2026-05-22T12:00:00", std::nullopt, base * 1'000'000},
        {"2026-05-22T12:00:00.123456", std::nullopt, base * 1'000'000 + 123'456},
        {"2026-05-22T12:00:00.123", std::nullopt, std::nullopt},
        {"22/05/2026", std::nullopt, std::nullopt},
        {"2026-05-22 12:00:00Z", std::nullopt, std::nullopt},
        {"2026-02-30T12:00:00Z", std::nullopt, std::nullopt},
        {"yesterday", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Json value = c.text;
        // With no mode given, dates are read strictly.
        auto strict = json::decode<Instant>(value);
        EXPECT_EQ(strict.has_value(), c.strictSeconds.has_value());
        // Both sides are tested because EXPECT_EQ above lets the test go on after a mismatch, when
        // one of them may be empty.
        if (strict && c.strictSeconds) {
            EXPECT_EQ(strict->wholeUnixSeconds(), *c.strictSeconds);
        }
        if (!strict) {
            EXPECT_EQ(strict.error().description, "Expected date string to be ISO8601-formatted.");
        }

        auto lenient = json::decode<Instant>(value, json::DateDecoding::lenient);
        EXPECT_EQ(lenient.has_value(), c.lenientMicros.has_value());
        if (lenient && c.lenientMicros) {
            EXPECT_EQ(lenient->microsecondsSinceEpoch, *c.lenientMicros);
        }
        if (!lenient) {
            // The message puts the text between U+2068 and U+2069, the Unicode marks that isolate
            // its writing direction from the words around it.
            EXPECT_EQ(lenient.error().description, std::string("Invalid ISO-8601 date: \u2068") + c.text + "\u2069");
        }
    }
}

// Whole-second UTC times are read at fixed positions, and a text read again right after
// returns the last reading: each must read as the general reader reads the same time
// with its zone spelled "+00:00", read in any order.
TEST(JsonDates, WholeSecondUTCTimesReadAsTheGeneralReaderReadsThem) {
    // Neighbouring repeats exercise the remembered reading, both for a good time and for a refused
    // one (29 February 2023). Of the century years, 2000 has a leap day and 2100 does not.
    const char* texts[] = {
        "2026-05-22T12:00:00Z", "2026-05-22T12:00:00Z", "2026-05-22T12:00:01Z", "2024-02-29T23:59:59Z",
        "2023-02-29T00:00:00Z", "2023-02-29T00:00:00Z", "2100-02-29T00:00:00Z", "2000-02-29T00:00:00Z",
        "1969-12-31T23:59:60Z", "2026-12-31T24:00:00Z", "2026-13-01T00:00:00Z", "2026-00-10T00:00:00Z",
        "2026-01-00T00:00:00Z", "2026-01-32T00:00:00Z", "2026-01-01T00:60:00Z", "0000-01-01T00:00:00Z",
        "9999-12-31T23:59:59Z", "2026-0a-22T12:00:00Z", "2026-05-22T12:00:0aZ", "2026-05-22t12:00:00Z",
        "2026-05-22T12:00:00z", "2026/05/22T12:00:00Z", "2026-05-22T12:00:00Z",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The first 19 characters run from the year to the seconds, so this swaps the final Z for
        // the same zone spelled as an offset.
        const std::string withZone = std::string(text).substr(0, 19) + "+00:00";
        const auto fixed = json::decode<Instant>(Json(text));
        const auto general = json::decode<Instant>(Json(withZone));
        // The text ending in a small z cannot be compared this way: its first 19 characters are a
        // good time, so the offset form reads although the text itself must be refused.
        if (std::string_view(text).ends_with('Z')) {
            ASSERT_EQ(fixed.has_value(), general.has_value());
            if (fixed) {
                EXPECT_EQ(fixed->microsecondsSinceEpoch, general->microsecondsSinceEpoch);
            }
        } else {
            EXPECT_FALSE(fixed);
        }
        if (!fixed) {
            EXPECT_EQ(fixed.error().description, "Expected date string to be ISO8601-formatted.");
        }
    }
}

TEST(JsonWriter, CanonicalAndFileForms) {
    const Json value = parseJson(R"({"b":"a/b","a":[1,2.0,2.5],"c":{"z":true,"y":null},"e":[]})");
    // Canonical text sorts keys at each level, has no spaces, leaves slashes alone and writes a
    // whole-valued 2.0 as 2.
    EXPECT_EQ(json::canonical(value), R"({"a":[1,2,2.5],"b":"a/b","c":{"y":null,"z":true},"e":[]})");
    EXPECT_EQ(json::serialize(parseJson(R"({"k":"a/b"})"), {.pretty = false, .escapeSlashes = true}),
              R"({"k":"a\/b"})");
    // The pretty form also sorts keys; it indents by two spaces and puts a space on both sides of
    // the colon.
    EXPECT_EQ(json::serialize(parseJson(R"({"k":[1],"j":"x"})"), {.pretty = true}),
              "{\n  \"j\" : \"x\",\n  \"k\" : [\n    1\n  ]\n}");
    EXPECT_EQ(json::canonical(Json("line\nquote\"\x01")), R"("line\nquote\"\u0001")");
    // The digest is taken over the canonical text, so the order of keys in the source does not
    // change it.
    EXPECT_EQ(json::canonicalSHA256(parseJson(R"({"b":1,"a":"x/y"})")),
              sha256::hexDigest(R"({"a":"x/y","b":1})"));
}

TEST(JsonWriter, BytesThatAreNotUTF8AreWrittenAsReplacementCharactersAndTheTextReadsBack) {
    struct Case {
        std::string name;
        std::string text;
        std::string written;  // between the quotes
    };
    // Each byte that is not part of a valid sequence gets its own U+FFFD: the cut-off E2 82
    // becomes two, the four bytes beyond U+10FFFF become four. Valid neighbours such as z are
    // kept.
    const Case cases[] = {
        {"valid text of every length is kept", "a\u00e9\u20ac\U0001F600", "a\u00e9\u20ac\U0001F600"},
        {"stray continuation byte", "a\x80z", "a\uFFFDz"},
        {"lone lead byte at the end", "ab\xC3", "ab\uFFFD"},
        {"cut-off three-byte sequence", "\xE2\x82z", "\uFFFD\uFFFDz"},
        {"overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes never used in UTF-8", "\xFE\xFF", "\uFFFD\uFFFD"},
        {"Latin-1 text", "caf\xE9", "caf\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json value = Json::object();
        value["k"] = c.text;
        value[c.text] = 1;  // keys go through the same writer
        const std::string written = json::serialize(value, {.pretty = true, .escapeSlashes = true});
        EXPECT_NE(written.find("\"" + c.written + "\""), std::string::npos) << written;
        // Valid text is written unchanged, so the check must hold exactly when text and written
        // are equal.
        EXPECT_EQ(json::allTextIsValidUTF8(value), c.text == c.written);
        // Whatever the value held, the written text is JSON the reader accepts.
        auto read = json::parse(written);
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ(read->at("k"), c.written);
        EXPECT_TRUE(json::allTextIsValidUTF8(*read));
    }
}

TEST(JsonText, DeeplyNestedTextIsRefusedBeforeItIsParsed) {
    const auto nested = [](std::size_t depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    // The deepest nesting allowed is 256; one level more is refused below, whether or not the
    // brackets are ever closed.
    EXPECT_TRUE(json::parse(nested(256, '[', ']')));
    for (const std::string& text : {nested(257, '[', ']'), nested(100'000, '[', ']'), std::string(100'000, '['),
                                    "{\"a\":" + nested(300, '[', ']') + "}"}) {
        SCOPED_TRACE(text.substr(0, 20));
        const auto parsed = json::parse(text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().message(), "The given data was not valid JSON.");
    }
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(json::parse("[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]"));
}

TEST(JsonScalars, IntegersAndBooleansAreStrict) {
    EXPECT_EQ(*json::decode<int>(Json(30)), 30);
    // A floating-point number is accepted as an integer when it has no fraction, so 30.0 reads as
    // 30 and 30.5 fails.
    EXPECT_EQ(*json::decode<int>(Json(30.0)), 30);
    EXPECT_FALSE(json::decode<int>(Json("30")));
    EXPECT_FALSE(json::decode<int>(Json(30.5)));
    // 2 to the power 40 does not fit a 32-bit int and must fail instead of being cut down; the
    // same number reads as std::int64_t below.
    EXPECT_FALSE(json::decode<int>(Json(std::int64_t{1} << 40)));
    EXPECT_FALSE(json::decode<bool>(Json(1)));
    EXPECT_EQ(*json::decode<std::int64_t>(Json(std::int64_t{1} << 40)), std::int64_t{1} << 40);
}

}  // namespace json_coding_tests
}  // namespace dovede
