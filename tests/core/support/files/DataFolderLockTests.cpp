#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "core/support/files/DataFolderLock.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace data_folder_lock_tests {

using testing::readFile;
using testing::writeFile;

constexpr const char* inUse = "Dovede is already using the data folder \u201c{}\u201d in another window or program.";

std::string inUseSentence(const std::filesystem::path& folder) {
    std::string sentence = inUse;
    sentence.replace(sentence.find("{}"), 2, folder.string());
    return sentence;
}

TEST(DataFolderLock, OneWriterAtATimeWithinTheProcess) {
    testing::ScratchFolder scratch;
    const auto folder = scratch / "data";
    std::optional<DataFolderLock> first;
    {
        auto taken = DataFolderLock::acquire(folder);
        ASSERT_TRUE(taken) << taken.error().description;
        first.emplace(std::move(*taken));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "a missing data folder is created";

    auto second = DataFolderLock::acquire(folder);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().code, EWOULDBLOCK);
    EXPECT_EQ(second.error().description, inUseSentence(folder));

    // Another folder is another lock.
    EXPECT_TRUE(DataFolderLock::acquire(scratch / "other"));

    // A moved lock is still held; released, the folder can be taken again.
    DataFolderLock moved = std::move(*first);
    first.reset();
    EXPECT_FALSE(DataFolderLock::acquire(folder));
    { DataFolderLock released = std::move(moved); }
    EXPECT_TRUE(DataFolderLock::acquire(folder));
}

TEST(DataFolderLock, AnotherProcessHoldingTheFolderIsRefused) {
    testing::ScratchFolder scratch;
    const auto folder = scratch.path();
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto held = DataFolderLock::acquire(folder);
        const char taken = held ? 'y' : 'n';
        (void)!::write(toParent[1], &taken, 1);
        char done = 0;
        (void)!::read(toChild[0], &done, 1);  // held until the parent has tried
        ::_exit(0);
    }
    char taken = 0;
    ASSERT_EQ(::read(toParent[0], &taken, 1), 1);
    ASSERT_EQ(taken, 'y');

    auto refused = DataFolderLock::acquire(folder);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description, inUseSentence(folder));

    const char done = 'd';
    ASSERT_EQ(::write(toChild[1], &done, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
    // The lock ends with the process that held it, however it ended.
    EXPECT_TRUE(DataFolderLock::acquire(folder));
}

TEST(DataFolderLock, ALinkAtTheLockFileIsRefusedNotFollowed) {
    testing::ScratchFolder scratch;
    writeFile(scratch / "outside.txt", "theirs");
    std::filesystem::create_directory(scratch / "data");
    std::filesystem::create_symlink(scratch / "outside.txt", scratch / "data" / ".dovede.lock");
    auto refused = DataFolderLock::acquire(scratch / "data");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, ELOOP);
    EXPECT_EQ(readFile(scratch / "outside.txt"), "theirs");
}

}  // namespace data_folder_lock_tests
}  // namespace dovede
