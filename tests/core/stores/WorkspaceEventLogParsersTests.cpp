// The event log read by its two parsers: simdjson (chunks of whole events, or the whole
// document) and nlohmann (the reference, streamed). Whatever simdjson reads must read as
// nlohmann reads it, down to the replayed snapshot; whatever it cannot read it must leave
// to nlohmann, so that the reader as the store uses it fails, or succeeds, exactly as
// nlohmann alone does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/scaler/WorkspaceEventLogScaler.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/eventlog/WorkspaceEventLogReading.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace workspace_event_log_parsers_tests {

namespace fs = std::filesystem;
using WorkspaceEventLogReading::Parser;

std::vector<fs::path> fixtures() {
    std::vector<fs::path> files;
    for (const char* folder : {"event-log", "fuzz-corpus/event-log"}) {
        for (const auto& entry : fs::directory_iterator(testing::fixturePath(folder))) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string outcome(const std::expected<WorkspaceEventLogEnvelope, json::DecodingError>& result) {
    if (!result) return "failed " + std::to_string(static_cast<int>(result.error().kind)) + " " + result.error().message();
    return "version " + std::to_string(result->schemaVersion) + ", " + std::to_string(result->events.size()) + " events";
}

// The scripted session as the log's writer lays it out, with `replace` applied once at the
// first `find` after its middle.
std::string laidOutSession(std::string_view find = {}, std::string_view replace = {}) {
    auto session = WorkspaceEventLogReading::decodeCurrentWith(
        Parser::nlohmann, testing::readFile(testing::fixturePath("event-log/scripted-session.json")));
    EXPECT_TRUE(session);
    std::string text = JSONWorkspaceEventLog::fileText(session->events);
    if (!find.empty()) {
        const auto at = text.find(find, text.size() / 2);
        EXPECT_NE(at, std::string::npos) << find;
        text.replace(at, find.size(), replace);
    }
    return text;
}

// Every fixture, and the session laid out as the writer lays it out, read from its text
// and from a file by each parser and by the reader: simdjson reads what nlohmann reads,
// into the same events and the same replayed snapshot, and fails where nlohmann fails;
// the reader's outcome is nlohmann's, sentences included.
TEST(WorkspaceEventLogParsers, EveryFixtureReadsAlikeThroughBothParsers) {
    struct Case {
        std::string name;
        std::string text;
        // Read by nlohmann only: simdjson refuses something nlohmann takes.
        bool nlohmannOnly = false;
    };
    std::vector<Case> cases;
    for (const auto& file : fixtures()) cases.push_back({file.filename().string(), testing::readFile(file)});
    cases.push_back({"laid out", laidOutSession()});
    // An event that does not decode, in the middle of a file cut into chunks.
    cases.push_back({"laid out, an event broken", laidOutSession("\"status\" : \"", "\"status\" : \"nowhere")});
    // A number beyond 64 bits under a key no event reads: nlohmann takes it as a double,
    // simdjson refuses it, so the reader leaves the file to nlohmann.
    cases.push_back(
        {"laid out, a huge number ignored", laidOutSession("\"at\" : ", "\"later\" : 123456789012345678901234567890, \"at\" : "),
         true});
    // A repeated key: the last one counts, as in nlohmann's object.
    cases.push_back({"laid out, a repeated key", laidOutSession("\"status\" : \"", "\"status\" : \"ready\", \"status\" : \"")});
    cases.push_back({"laid out, text after the end", laidOutSession() + " x"});
    cases.push_back({"laid out, cut short", laidOutSession().substr(0, 30'000)});

    testing::TemporaryFolder folder;
    int read = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto byNlohmann = WorkspaceEventLogReading::decodeCurrentWith(Parser::nlohmann, c.text);
        const auto bySimdjson = WorkspaceEventLogReading::decodeCurrentWith(Parser::simdjson, c.text);
        const auto byReader = WorkspaceEventLogReading::decodeCurrent(c.text);
        EXPECT_EQ(outcome(byReader), outcome(byNlohmann));

        const fs::path path = folder / ("log-" + std::to_string(i) + ".json");
        testing::writeFile(path, c.text);
        const auto fileByNlohmann = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::nlohmann, path);
        const auto fileBySimdjson = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::simdjson, path);
        const auto fileByReader = WorkspaceEventLogReading::decodeCurrentFile(path);
        ASSERT_EQ(fileByReader.has_value(), fileByNlohmann.has_value());
        if (!fileByNlohmann) {
            EXPECT_EQ(fileByReader.error(), fileByNlohmann.error());
            EXPECT_FALSE(bySimdjson);
            EXPECT_FALSE(fileBySimdjson);
            continue;
        }
        EXPECT_EQ(*fileByReader, *fileByNlohmann);
        if (c.nlohmannOnly) {
            EXPECT_FALSE(bySimdjson);
            EXPECT_FALSE(fileBySimdjson);
            continue;
        }
        ASSERT_TRUE(bySimdjson) << bySimdjson.error().message();
        ASSERT_TRUE(fileBySimdjson) << fileBySimdjson.error();
        EXPECT_EQ(*bySimdjson, *byNlohmann);
        EXPECT_EQ(*fileBySimdjson, *fileByNlohmann);
        EXPECT_EQ(WorkspaceReducer::replay(bySimdjson->events), WorkspaceReducer::replay(byNlohmann->events));
        ++read;
    }
    // Both ends are reached: most fixtures read, the corpus's errors refused.
    EXPECT_GE(read, 6);
}

// A log of 10,000 events, as the scaler writes it, read from its file in chunks by simdjson
// and streamed by nlohmann: the same events, the same snapshot.
TEST(WorkspaceEventLogParsers, AScaledLogReadsAlikeThroughBothParsers) {
    testing::TemporaryFolder folder;
    const fs::path log = folder / "scaled.json";
    auto report = WorkspaceEventLogScaler::scale(
        {testing::fixturePath("event-log/scripted-session.json"), log, 10, std::nullopt});
    ASSERT_TRUE(report) << report.error().errorDescription();

    const auto bySimdjson = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::simdjson, log);
    const auto byNlohmann = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::nlohmann, log);
    ASSERT_TRUE(bySimdjson) << bySimdjson.error();
    ASSERT_TRUE(byNlohmann) << byNlohmann.error();
    EXPECT_EQ(bySimdjson->events.size(), 10'000u);
    EXPECT_EQ(*bySimdjson, *byNlohmann);
    EXPECT_EQ(WorkspaceReducer::replay(bySimdjson->events), WorkspaceReducer::replay(byNlohmann->events));
}

}  // namespace workspace_event_log_parsers_tests
}  // namespace dovede
