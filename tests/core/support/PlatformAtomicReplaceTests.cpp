#include <gtest/gtest.h>

#include "core/support/PlatformAtomicReplace.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace {

using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

class PlatformAtomicReplaceTests : public ::testing::Test {
protected:
    testing::ScratchFolder folder;
    std::filesystem::path target = folder / "projects.json";
};

TEST_F(PlatformAtomicReplaceTests, TemporaryFileIsHiddenBesideTheTarget) {
    EXPECT_EQ(PlatformAtomicReplace::temporaryPath("/data/acct/projects.json"),
              std::filesystem::path("/data/acct/.projects.json.tmp"));
}

TEST_F(PlatformAtomicReplaceTests, WritesAnAbsentTargetAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(PlatformAtomicReplace::write("{\"a\":1}", target));
    EXPECT_EQ(readFile(target), "{\"a\":1}");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"projects.json"});
}

TEST_F(PlatformAtomicReplaceTests, ReplacesAPresentTargetWholeWithoutBackup) {
    writeFile(target, "old content that is longer than the new one");
    ASSERT_TRUE(PlatformAtomicReplace::write("new", target));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"projects.json"});
}

TEST_F(PlatformAtomicReplaceTests, OverwritesAStaleTemporaryFileFromAnEarlierFailure) {
    writeFile(target, "old");
    writeFile(folder / ".projects.json.tmp", "half-written leftover of a failed write");
    ASSERT_TRUE(PlatformAtomicReplace::write("new", target));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"projects.json"});
}

TEST_F(PlatformAtomicReplaceTests, ALinkAtTheTemporaryNameIsNeverWrittenThrough) {
    const auto outside = folder / "outside.txt";
    writeFile(outside, "theirs");
    writeFile(target, "mine");
    std::filesystem::create_symlink(outside, PlatformAtomicReplace::temporaryPath(target));
    EXPECT_FALSE(PlatformAtomicReplace::write("new", target));
    EXPECT_EQ(readFile(outside), "theirs");
    EXPECT_EQ(readFile(target), "mine");
}

TEST_F(PlatformAtomicReplaceTests, MissingFolderFailsAsAValueAndCreatesNothing) {
    const auto nested = folder / "missing" / "projects.json";
    auto result = PlatformAtomicReplace::write("new", nested);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ENOENT);
    EXPECT_NE(result.error().description.find(".projects.json.tmp"), std::string::npos);
    EXPECT_TRUE(folderEntries(folder.path()).empty());
}

TEST_F(PlatformAtomicReplaceTests, FailedSwapLeavesTheTargetAndKeepsTheNewBytesInTheTemporaryFile) {
    // A folder in the target's place cannot be replaced by a file: only the final step fails.
    std::filesystem::create_directory(target);
    writeFile(target / "inside.txt", "kept");

    auto result = PlatformAtomicReplace::write("new", target);
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().description.empty());
    EXPECT_EQ(readFile(target / "inside.txt"), "kept");
    EXPECT_EQ(readFile(folder / ".projects.json.tmp"), "new");
}

TEST_F(PlatformAtomicReplaceTests, WritesEmptyAndBinaryContentExactly) {
    const std::string bytes("a\0b\nc", 5);
    ASSERT_TRUE(PlatformAtomicReplace::write(bytes, target));
    EXPECT_EQ(readFile(target), bytes);
    ASSERT_TRUE(PlatformAtomicReplace::write("", target));
    EXPECT_EQ(readFile(target), "");
}

}  // namespace
}  // namespace dovede
