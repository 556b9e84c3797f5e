/*
 * Checks how a file's content is replaced through a temporary file: the new bytes go to a hidden
 * sibling of the target, which then takes the target's place in one final step. The tests cover
 * the temporary names, writes that succeed, writes that fail at different steps, and the clearing
 * of leftovers by a separate call. Tests that touch the disk work in the fixture's own scratch
 * folder, where the target does not exist until a test makes it. Several end by listing that
 * folder, so that a forgotten temporary file shows up as an extra entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "core/support/files/PlatformAtomicReplace.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace platform_atomic_replace_tests {

using testing::folderEntries;
using testing::readFile;
using testing::writeFile;

class PlatformAtomicReplaceTests : public ::testing::Test {
protected:
    // Must stay declared before target: members are initialised in the order of declaration, and
    // target's path is built from this folder.
    testing::ScratchFolder folder;
    std::filesystem::path target = folder / "projects.json";
};

TEST_F(PlatformAtomicReplaceTests, TemporaryFileIsHiddenBesideTheTarget) {
    // The fixed name depends on the target alone, so two calls for one target give the same path.
    // Only the path is computed; /data/acct need not exist.
    EXPECT_EQ(PlatformAtomicReplace::temporaryPath("/data/acct/projects.json"),
              std::filesystem::path("/data/acct/.projects.json.tmp"));
}

TEST_F(PlatformAtomicReplaceTests, WritesAnAbsentTargetAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(PlatformAtomicReplace::write("{\"a\":1}", target));
    EXPECT_EQ(readFile(target), "{\"a\":1}");
    // The listing includes names with a leading dot, so a single entry proves that the hidden
    // temporary file is gone.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"projects.json"});
}

TEST_F(PlatformAtomicReplaceTests, ReplacesAPresentTargetWholeWithoutBackup) {
    // The old text is longer on purpose: bytes written over it in place without truncation would
    // leave its tail behind "new".
    writeFile(target, "old content that is longer than the new one");
    ASSERT_TRUE(PlatformAtomicReplace::write("new", target));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"projects.json"});
}

TEST_F(PlatformAtomicReplaceTests, EachWriteHasATemporaryNameOfItsOwn) {
    // Both calls get the same target, so only the part made for each call can tell the names
    // apart.
    const auto first = PlatformAtomicReplace::uniqueTemporaryPath("/data/acct/projects.json");
    const auto second = PlatformAtomicReplace::uniqueTemporaryPath("/data/acct/projects.json");
    EXPECT_NE(first, second);
    for (const auto& path : {first, second}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(path.parent_path(), std::filesystem::path("/data/acct"));
        EXPECT_TRUE(path.filename().string().starts_with(".projects.json."));
        EXPECT_TRUE(path.filename().string().ends_with(".tmp"));
        // The maker of names and their recogniser must agree; a change of the name's form in only
        // one of them fails here.
        EXPECT_TRUE(PlatformAtomicReplace::isUniqueTemporaryName(path.filename().string()));
    }
    EXPECT_NE(first, PlatformAtomicReplace::temporaryPath("/data/acct/projects.json"));
}

TEST_F(PlatformAtomicReplaceTests, TellsItsOwnTemporaryNamesFromOtherFiles) {
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Each refused name breaks one part of the form. For instance, uuid.substr(1) leaves 35 of the
    // 36 characters, and the name with "json-" has a hyphen where the dot before the identifier
    // belongs.
    const std::vector<std::pair<std::string, bool>> cases = {
        {".projects.json." + uuid + ".tmp", true},
        {".kept-shared-edits.json." + uuid, true},  // as earlier writes named theirs
        {".workspace-events.json.tmp", false},     // the journal's fixed name
        {"projects.json." + uuid + ".tmp", false},  // not hidden
        {"." + uuid + ".tmp", false},               // no target name
        {".projects.json." + uuid.substr(1) + ".tmp", false},
        {".projects.json.0F8FAD5B-D9CB-469F-A165-70867728950E.tmp", false},
        {".projects.json-" + uuid + ".tmp", false},
        {"projects.json", false},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PlatformAtomicReplace::isUniqueTemporaryName(name), expected);
    }
}

TEST_F(PlatformAtomicReplaceTests, AStaleTemporaryFileOfAnEarlierWriteDoesNotDisturbTheNextOne) {
    writeFile(target, "old");
    // The write below draws a fresh name, so it neither meets this file nor has to remove it.
    const auto stale = PlatformAtomicReplace::uniqueTemporaryPath(target);
    writeFile(stale, "half-written leftover of a killed write");
    ASSERT_TRUE(PlatformAtomicReplace::write("new", target));
    EXPECT_EQ(readFile(target), "new");
    // Only the open of the data folder clears it: it could be another writer's.
    EXPECT_EQ(readFile(stale), "half-written leftover of a killed write");
}

TEST_F(PlatformAtomicReplaceTests, AnythingAtTheTemporaryNameIsNeitherWrittenThroughNorRemoved) {
    const auto outside = folder / "outside.txt";
    writeFile(outside, "theirs");
    writeFile(target, "mine");
    // A name drawn by write itself would practically never be taken, so the test occupies two
    // names first and passes them to writeThrough.
    const auto link = PlatformAtomicReplace::uniqueTemporaryPath(target);
    // An open that followed this link would put the new bytes into outside.txt.
    std::filesystem::create_symlink(outside, link);
    const auto busy = PlatformAtomicReplace::uniqueTemporaryPath(target);
    writeFile(busy, "another writer's half-written bytes");

    for (const auto& temporary : {link, busy}) {
        SCOPED_TRACE(temporary.string());
        auto result = PlatformAtomicReplace::writeThrough("new", temporary, target);
        ASSERT_FALSE(result);
        // EEXIST is what an exclusive create reports for a name already in use; a symbolic link
        // counts as one and is not followed.
        EXPECT_EQ(result.error().code, EEXIST);
    }
    EXPECT_EQ(readFile(outside), "theirs");
    EXPECT_EQ(readFile(target), "mine");
    // Cleaning up after a failure must stop at files the write itself created; neither of these
    // was.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(busy), "another writer's half-written bytes");
}

TEST_F(PlatformAtomicReplaceTests, MissingFolderFailsAsAValueAndCreatesNothing) {
    const auto nested = folder / "missing" / "projects.json";
    auto result = PlatformAtomicReplace::write("new", nested);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ENOENT);
    // The error names the temporary file, the first one to be opened. The text searched for ends
    // before the identifier, which differs on each run.
    EXPECT_NE(result.error().description.find("/missing/.projects.json."), std::string::npos);
    EXPECT_TRUE(folderEntries(folder.path()).empty());
}

TEST_F(PlatformAtomicReplaceTests, FailedSwapLeavesTheTargetAndRemovesTheTemporaryFile) {
    // A folder in the target's place cannot be replaced by a file: only the final step fails.
    std::filesystem::create_directory(target);
    // A file inside lets the test see that the folder in the target's place was not emptied or
    // swapped away.
    writeFile(target / "inside.txt", "kept");

    auto result = PlatformAtomicReplace::write("new", target);
    ASSERT_FALSE(result);
    EXPECT_FALSE(result.error().description.empty());
    EXPECT_EQ(readFile(target / "inside.txt"), "kept");
    // The one entry left is the folder named projects.json, not a file.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"projects.json"});
}

TEST_F(PlatformAtomicReplaceTests, AWriteThatRunsOutOfSpaceKeepsNoTemporaryFile) {
    // A file size limit makes the kernel refuse the bytes past it (EFBIG) as a full disk
    // refuses them (ENOSPC); it is set in a helper process so that this one keeps none.
    writeFile(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs no destructors and no further tests. Its exit
    // code carries the result: 0 for a write that succeeded, 1 for EFBIG, 2 for another error, 3
    // if the limit could not be set. SIGXFSZ is ignored because by default it would end the
    // process before the write could return its error.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        // 65536 bytes against a limit of 1024: the temporary file can be created and partly filled
        // before the kernel refuses the rest.
        auto result = PlatformAtomicReplace::write(std::string(64 * 1024, 'x'), target);
        ::_exit(result ? 0 : result.error().code == EFBIG ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child exited by itself and was not ended by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the write fails with the size limit's error";
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"projects.json"});
}

TEST_F(PlatformAtomicReplaceTests, RemovesOnlyStaleTemporaryFilesAtOpen) {
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    writeFile(folder / ("." + std::string("projects.json.") + uuid + ".tmp"), "killed write");
    writeFile(folder / (".kept-shared-edits.json." + uuid), "killed write of an earlier version");
    writeFile(folder / ".projects.json.tmp", "earlier version's fixed temporary file");
    writeFile(folder / ".workspace-events.json.tmp", "a journal still to be rolled back");
    writeFile(folder / "projects.json", "data");
    writeFile(folder / "notes.tmp", "not ours");
    writeFile(folder / ("nested/.projects.json." + uuid + ".tmp"), "in a subfolder");
    const auto outside = folder / "nested" / "outside.txt";
    writeFile(outside, "theirs");
    // The link's name has the form of a temporary file, but the entry is a link: it stays, and so
    // does the file it points to.
    std::filesystem::create_symlink(outside, folder / (".linked.json." + uuid + ".tmp"));

    // The second argument lists names to keep. The journal's name has the same fixed form as
    // .projects.json.tmp, which is removed, so only this list saves it.
    auto removed = PlatformAtomicReplace::removeStaleTemporaryFiles(folder.path(), {".workspace-events.json.tmp"});
    // A folder is read in no fixed order, so the names are sorted before they are compared.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{".kept-shared-edits.json." + uuid,
                                                  ".projects.json." + uuid + ".tmp", ".projects.json.tmp"}));
    EXPECT_EQ(folderEntries(folder.path()),
              (std::vector<std::string>{".linked.json." + uuid + ".tmp", ".workspace-events.json.tmp", "nested",
                                        "notes.tmp", "projects.json"}));
    EXPECT_EQ(readFile(outside), "theirs");
    EXPECT_EQ(folderEntries(folder / "nested"),
              (std::vector<std::string>{".projects.json." + uuid + ".tmp", "outside.txt"}));
    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(PlatformAtomicReplace::removeStaleTemporaryFiles(folder / "missing", {}).empty());
}

TEST_F(PlatformAtomicReplaceTests, WritesEmptyAndBinaryContentExactly) {
    // The length is given because the constructor would otherwise stop at the zero byte and leave
    // only "a" to test.
    const std::string bytes("a\0b\nc", 5);
    ASSERT_TRUE(PlatformAtomicReplace::write(bytes, target));
    EXPECT_EQ(readFile(target), bytes);
    // The target holds five bytes by now, so empty content must replace them and not count as
    // nothing to write.
    ASSERT_TRUE(PlatformAtomicReplace::write("", target));
    EXPECT_EQ(readFile(target), "");
}

}  // namespace platform_atomic_replace_tests
}  // namespace dovede
