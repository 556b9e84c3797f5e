#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/stores/WorkspaceEventLogEnvelopeJson.hpp"
#include "core/stores/WorkspaceEventLogReading.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace {

// The same text read the plain way: parse it whole, read the header, then the envelope.
std::expected<WorkspaceEventLogEnvelope, json::DecodingError> readWhole(std::string_view text) {
    auto document = json::parse(text);
    if (!document) return std::unexpected(document.error());
    try {
        json::ScopedDateDecoding dates(json::DateDecoding::internetDateTime);
        (void)json::readRequired<std::int64_t>(json::expectObject(*document), "schemaVersion");
    } catch (json::DecodingError& error) {
        return std::unexpected(std::move(error));
    }
    return json::decode<WorkspaceEventLogEnvelope>(*document);
}

std::string outcome(const std::expected<WorkspaceEventLogEnvelope, json::DecodingError>& result) {
    if (!result) {
        return "failed " + std::to_string(static_cast<int>(result.error().kind)) + " " + result.error().message();
    }
    return "version " + std::to_string(result->schemaVersion) + ", " + std::to_string(result->events.size()) + " events";
}

const char* const moved =
    R"({"itemMoved":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w","status":"complete"}})";
const char* const broken = R"({"itemMoved":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00Z","itemID":"w"}})";

std::string text(const std::string& body) { return "{" + body + "}"; }

TEST(WorkspaceEventLogReading, ReadsAsParsingWholeAndDecodingWould) {
    const std::string m(moved);
    const std::string b(broken);
    const std::vector<std::string> cases = {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c);
        const auto streamed = WorkspaceEventLogReading::decodeCurrent(c);
        const auto whole = readWhole(c);
        EXPECT_EQ(outcome(streamed), outcome(whole));
        if (streamed && whole) EXPECT_EQ(*streamed, *whole);
    }
}

TEST(WorkspaceEventLogReading, ReadsTheScriptedSessionLikeTheWholeDocument) {
    const std::string bytes = testing::readFile(testing::fixturePath("event-log/scripted-session.json"));
    const auto streamed = WorkspaceEventLogReading::decodeCurrent(bytes);
    ASSERT_TRUE(streamed) << streamed.error().message();
    EXPECT_EQ(streamed->events.size(), 1000u);
    const auto whole = readWhole(bytes);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*streamed, *whole);
}

}  // namespace
}  // namespace dovede
