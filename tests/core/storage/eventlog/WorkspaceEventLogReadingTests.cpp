/*
 * Holds WorkspaceEventLogReading to the result of a plain reading that parses the whole text and
 * then decodes it. The texts from documents() go through both readings, and outcome() turns the
 * two results into strings that can be compared. The file test goes a step further along the same
 * chain: it writes each text to disk and compares decodeCurrentFile with decodeCurrent. The last
 * test takes paths that PlatformFileRead refuses and expects its description to come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelopeJson.hpp"
#include "core/storage/eventlog/WorkspaceEventLogReading.hpp"
#include "core/support/files/PlatformFileRead.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace workspace_event_log_reading_tests {

// The same text read the plain way: parse it whole, read the header, then the envelope.
std::expected<WorkspaceEventLogEnvelope, json::DecodingError> readWhole(std::string_view text) {
    auto document = json::parse(text);
    if (!document) return std::unexpected(document.error());
    try {
        // The version is read for its failure alone and the value is dropped. A failure here
        // returns before any event is decoded, so a text with both a bad version and a broken
        // event reports the version, and the streamed reading has to agree.
        json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
        (void)json::readRequired<std::int64_t>(json::expectObject(*document), "schemaVersion");
    } catch (json::DecodingError& error) {
        return std::unexpected(std::move(error));
    }
    return json::decode<WorkspaceEventLogEnvelope>(*document);
}

// A failure carries both its kind and its message, so two readings that fail for different reasons
// do not compare equal. A success shows only the version and the event count; the events
// themselves are compared separately.
std::string outcome(const std::expected<WorkspaceEventLogEnvelope, json::DecodingError>& result) {
    if (!result) {
        return "failed " + std::to_string(static_cast<int>(result.error().kind)) + " " + result.error().message();
    }
    return "version " + std::to_string(result->schemaVersion) + ", " + std::to_string(result->events.size()) + " events";
}

const char* const moved =
    R"({"itemMoved":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","status":"complete"}})";
// The same event as above without its "status".
const char* const broken = R"({"itemMoved":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w"}})";

std::string text(const std::string& body) { return "{" + body + "}"; }

// Covers keys in either order, repeated keys, look-alike keys inside a nested value, wrong types,
// roots that are not objects, empty text, trailing text and a text cut off after a comma. Where
// two things are wrong at once, the test also fixes which error is reported.
std::vector<std::string> documents() {
    const std::string m(moved);
    const std::string b(broken);
    return {
        text(R"("schemaVersion":7,"events":[)" + m + "," + m + "]"),
        text(R"("events":[)" + m + R"(],"schemaVersion":3)"),
        text(R"("schemaVersion":7,"events":[],"other":{"events":[1,{"x":[]}],"schemaVersion":"no"})"),
        text(R"("schemaVersion":7,"events":[)" + m + R"(],"events":[])"),
        text(R"("schemaVersion":"7","schemaVersion":7,"events":[])"),
        text(R"("schemaVersion":7.0,"events":[])"),
        text(R"("schemaVersion":7,"events":[)" + m + "," + b + "," + b + "]"),
        text(R"("events":[)" + b + "]"),
        text(R"("schemaVersion":null,"events":[])"),
        text(R"("schemaVersion":"7","events":[)" + b + "]"),
        text(R"("schemaVersion":7)"),
        text(R"("schemaVersion":7,"events":null)"),
        text(R"("schemaVersion":7,"events":{"a":1})"),
        text(R"("schemaVersion":7,"events":[[1],"x",null])"),
        text(R"("schemaVersion":7,"events":[{}])"),
        "[]",
        "7",
        "",
        text(R"("schemaVersion":7,"events":[)" + m + "]") + " trailing",
        text(R"("schemaVersion":7,"events":[)" + m + ","),
    };
}

TEST(WorkspaceEventLogReading, ReadsAsParsingWholeAndDecodingWould) {
    for (const auto& c : documents()) {
        SCOPED_TRACE(c);
        const auto streamed = WorkspaceEventLogReading::decodeCurrent(c);
        const auto whole = readWhole(c);
        EXPECT_EQ(outcome(streamed), outcome(whole));
        // Only two successes can be dereferenced; a success against a failure has already been
        // reported by the line above.
        if (streamed && whole) { EXPECT_EQ(*streamed, *whole); }
    }
}

TEST(WorkspaceEventLogReading, ReadsTheScriptedSessionLikeTheWholeDocument) {
    const std::string bytes = testing::readFile(testing::fixturePath("event-log/scripted-session.json"));
    const auto streamed = WorkspaceEventLogReading::decodeCurrent(bytes);
    ASSERT_TRUE(streamed) << streamed.error().message();
    // Fixes the size of the fixture, so the comparison below cannot pass on a shortened log.
    EXPECT_EQ(streamed->events.size(), 1000u);
    const auto whole = readWhole(bytes);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*streamed, *whole);
}

// A file is parsed as it is read, a piece at a time: it must read exactly as its text does,
// whatever falls on the boundaries of the pieces, and keep the text's bounds.
TEST(WorkspaceEventLogReading, AFileReadsAsItsTextDoes) {
    std::vector<std::string> cases = documents();
    // Long enough to span many pieces, with four-byte characters at every offset from a
    // piece boundary and events between them.
    std::string large = R"({"schemaVersion":7,"events":[)";
    for (int i = 0; i < 400; ++i) large += std::string(i == 0 ? "" : ",") + moved;
    large += "]";
    // Each added member takes 80,012 + pad bytes: 11 before the padding, 80,000 of characters and
    // a closing quote. Relative to the first, the four runs of characters therefore start at
    // remainders 0, 1, 3 and 2 modulo 4, which puts a boundary at every possible place within a
    // character.
    for (int pad = 0; pad < 4; ++pad) {
        large += R"(,"other)" + std::to_string(pad) + R"(":")" + std::string(static_cast<std::size_t>(pad), 'x');
        for (int i = 0; i < 20'000; ++i) large += "\xF0\x9F\x98\x80";
        large += R"(")";
    }
    large += "}";
    cases.push_back(large);
    // Nested deeper than the bound, inside a value that is otherwise skipped.
    cases.push_back(text(R"("schemaVersion":7,"events":[],"other":)" + std::string(300, '[') + std::string(300, ']')));
    // Exactly at the bound: the document, "other" and 254 more levels.
    cases.push_back(text(R"("schemaVersion":7,"events":[],"other":)" + std::string(255, '[') + std::string(255, ']')));
    cases.push_back(text(R"("schemaVersion":7,"events":[],"other":")" + std::string("\xFF\xFE") + R"(")"));

    testing::TemporaryFolder folder;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Long texts are named by index to keep failure output readable.
        SCOPED_TRACE(cases[i].size() > 200 ? "case " + std::to_string(i) : cases[i]);
        const auto path = folder / ("log-" + std::to_string(i) + ".json");
        testing::writeFile(path, cases[i]);
        const auto fromText = WorkspaceEventLogReading::decodeCurrent(cases[i]);
        const auto fromFile = WorkspaceEventLogReading::decodeCurrentFile(path);
        // Stops the test on a mismatch, since the branches below dereference both results or take
        // both errors. In the message, exactly one side holds an error, and that one is printed.
        ASSERT_EQ(fromFile.has_value(), fromText.has_value())
            << (fromFile ? fromText.error().message() : fromFile.error());
        if (fromText) {
            EXPECT_EQ(*fromFile, *fromText);
        } else {
            EXPECT_EQ(fromFile.error(), fromText.error().message());
        }
    }
    // Agreement alone would also hold if both readings failed, so the expected answers are stated
    // here. They count from the end in the order of the pushes above: the long text, 300 brackets,
    // 255 brackets, the bytes that are not UTF-8. A case pushed after those shifts all four.
    EXPECT_TRUE(WorkspaceEventLogReading::decodeCurrent(cases[cases.size() - 4]).has_value());
    EXPECT_FALSE(WorkspaceEventLogReading::decodeCurrent(cases[cases.size() - 3]).has_value());
    EXPECT_TRUE(WorkspaceEventLogReading::decodeCurrent(cases[cases.size() - 2]).has_value());
    EXPECT_FALSE(WorkspaceEventLogReading::decodeCurrent(cases[cases.size() - 1]).has_value());
}

// What cannot be read fails as the data-file reader fails, before anything is parsed.
TEST(WorkspaceEventLogReading, AFileThatCannotBeReadFailsAsTheReaderDoes) {
    testing::TemporaryFolder folder;
    testing::writeFile(folder / "log.json", text(R"("schemaVersion":7,"events":[])"));
    // The link points to a log with readable content, so its refusal comes from being a link.
    std::filesystem::create_symlink(folder / "log.json", folder / "link.json");
    std::filesystem::create_directory(folder / "folder.json");
    for (const char* name : {"link.json", "folder.json", "missing.json"}) {
        SCOPED_TRACE(name);
        const auto read = PlatformFileRead::readAll(folder / name);
        // Shows that the reader itself refuses the path, and supplies the description expected
        // below.
        ASSERT_FALSE(read);
        const auto decoded = WorkspaceEventLogReading::decodeCurrentFile(folder / name);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), read.error().description);
    }
}

}  // namespace workspace_event_log_reading_tests
}  // namespace dovede
