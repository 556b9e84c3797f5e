// Every input of the checked-in fuzz corpus (tests/fixtures/fuzz-corpus/<reader>/) read by
// its reader through the fuzz targets' own entry point: damaged, hostile and truncated
// files end in a value or an error, never in a crash, a hang or an escaping exception. An
// input named "value-…" must be read, one named "error-…" must be refused; other names
// (inputs a fuzzer found) only must not crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ReaderEntryPoints.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace fuzz_corpus_replay_tests {

namespace fs = std::filesystem;

std::vector<fs::path> corpus(std::string_view reader) {
    std::vector<fs::path> files;
    const fs::path folder = testing::fixturePath("fuzz-corpus") / reader;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzCorpusReplay, EveryReaderEndsEveryInputInAValueOrAnError) {
    for (const auto& reader : fuzz::readers()) {
        SCOPED_TRACE(std::string(reader.name));
        const auto files = corpus(reader.name);
        // Each reader has its corpus, and it reaches both ends.
        EXPECT_GE(files.size(), 8u);
        int values = 0;
        int errors = 0;
        for (const auto& file : files) {
            SCOPED_TRACE(file.filename().string());
            testing::TemporaryFolder scratch;
            const std::string name = file.filename().string();
            fuzz::Outcome outcome = fuzz::Outcome::error;
            EXPECT_NO_THROW(outcome = reader.read(testing::readFile(file), scratch.path()));
            if (name.starts_with("value-")) {
                EXPECT_EQ(outcome, fuzz::Outcome::value);
                ++values;
            } else if (name.starts_with("error-")) {
                EXPECT_EQ(outcome, fuzz::Outcome::error);
                ++errors;
            }
        }
        EXPECT_GE(values, 1);
        EXPECT_GE(errors, 5);
    }
}

TEST(FuzzCorpusReplay, ReadersAreFoundByTheirCorpusNames) {
    for (const auto& reader : fuzz::readers()) EXPECT_EQ(fuzz::reader(reader.name), &reader);
    EXPECT_EQ(fuzz::reader("no-such-reader"), nullptr);
}

}  // namespace fuzz_corpus_replay_tests
}  // namespace dovede
