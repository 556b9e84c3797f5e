/*
 * Checks that chosen files are handed over once, whole and within limits. Paths are registered in
 * exchange for a token, and a read with that token gives either the bytes of all its files, as a
 * single file or an ordered batch, or one failure and no bytes. A token is spent by its first read
 * whether or not that read succeeds, so another attempt needs a new registration. The tests work
 * mostly on real files in a scratch folder and replace the opening step only to count opens or
 * force a refusal.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <variant>

#include "core/importing/files/ImportFileReader.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede {
namespace import_file_reader_tests {

using testing::ScratchFolder;
using Failure = ImportFileReadFailure;
using Paths = std::vector<std::filesystem::path>;

// 25 MiB (25 x 1,048,576), the limit that a reader made without arguments applies to the total of
// one read.
constexpr std::int64_t budget = 26'214'400;
constexpr std::int64_t mebibyte = 1'048'576;

// The result is dereferenced unchecked, so pass at least one path.
NonEmptyArray<std::filesystem::path> listOf(Paths paths) { return *NonEmptyArray<std::filesystem::path>::fromList(std::move(paths)); }

// A file of that many bytes without writing them: a hole reads as zeros.
std::filesystem::path sized(const ScratchFolder& folder, const std::string& name, std::int64_t bytes) {
    const auto path = folder / name;
    // resize_file works only on an existing file, so an empty one is written first.
    testing::writeFile(path, "");
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes));
    return path;
}

// The sizes of what a read returned, in order; a single read gives one size.
std::vector<std::size_t> sizesOf(const ImportFilePayload& payload) {
    if (const auto* single = std::get_if<ImportFilePayload::Single>(&payload.value)) return {single->bytes.size()};
    std::vector<std::size_t> sizes;
    for (const auto& file : std::get<ImportFilePayload::Batch>(payload.value).files.elements()) sizes.push_back(file.size());
    return sizes;
}

TEST(ImportFileReader, ATokenIsReadOnceAndAnUnknownOneIsUnavailable) {
    ScratchFolder folder;
    testing::writeFile(folder / "Alpha.csv", "TYPE,CONTENT\n");
    ImportFileReader reader;
    const auto token = reader.registerFiles(listOf({folder / "Alpha.csv"}));
    EXPECT_EQ(token.size(), 36u);
    // Registering the same path again gives a separate token; the first one stays usable, as the
    // next read shows.
    EXPECT_NE(reader.registerFiles(listOf({folder / "Alpha.csv"})), token);

    const auto first = reader.read(token);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, ImportFilePayload::single(ImportFileBytes("TYPE,CONTENT\n")));
    EXPECT_EQ(reader.read(token).error(), Failure::unavailable());
    EXPECT_EQ(reader.read("never-registered").error(), Failure::unavailable());
}

TEST(ImportFileReader, AFailedReadConsumesItsTokenToo) {
    ScratchFolder folder;
    ImportFileReader reader;
    const auto token = reader.registerFiles(listOf({folder / "missing.csv"}));
    EXPECT_EQ(reader.read(token).error(), Failure::unavailable());
    // The file now exists, so a second failure can only come from the spent token.
    testing::writeFile(folder / "missing.csv", "now here");
    EXPECT_EQ(reader.read(token).error(), Failure::unavailable());
}

TEST(ImportFileReader, TwoReadsOfOneTokenAtOnceGiveTheFilesExactlyOnce) {
    ScratchFolder folder;
    // Large enough that a read takes a while, which makes the two calls more likely to overlap.
    const auto path = sized(folder, "Big.csv", 4 * mebibyte);
    for (int round = 0; round < 20; ++round) {
        ImportFileReader reader;
        const auto token = reader.registerFiles(listOf({path}));
        std::atomic<int> ready{0};
        // Both start as `cancelled`, which no read here returns, so a slot left unwritten cannot
        // pass for the expected `unavailable`.
        std::expected<ImportFilePayload, Failure> results[2]{std::unexpected(Failure::cancelled()),
                                                              std::unexpected(Failure::cancelled())};
        auto readAt = [&](int slot) {
            // Each thread waits until the other has arrived, so both call read at nearly the same
            // moment. They write to separate slots, which are looked at only after both joins.
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            results[slot] = reader.read(token);
        };
        std::thread one(readAt, 0);
        std::thread two(readAt, 1);
        one.join();
        two.join();
        const int successes = int(results[0].has_value()) + int(results[1].has_value());
        ASSERT_EQ(successes, 1) << "round " << round;
        const auto& refused = results[0] ? results[1] : results[0];
        EXPECT_EQ(refused.error(), Failure::unavailable());
    }
}

// The budget and the file count, at and one past each limit.
TEST(ImportFileReader, TheBudgetAndTheFileCountHoldAtTheirEdges) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> sizes;
        std::optional<Failure> failure;
    };
    // The limit is on the sum: 20 + 20 MiB fails although each file alone fits. A batch reports
    // batchTooLarge even when its first file is too big by itself; fileTooLarge is for a single
    // file. Once the budget is used up, a file of 0 bytes still passes. The 26 files hold only
    // 2,600 bytes, so the count alone refuses them.
    const std::vector<Case> cases{
        {"one file of exactly the budget", {budget}, std::nullopt},
        {"one file a byte over", {budget + 1}, Failure::fileTooLarge(budget)},
        {"two files summing to the budget", {budget - mebibyte, mebibyte}, std::nullopt},
        {"two files of 20 MiB", {20 * mebibyte, 20 * mebibyte}, Failure::batchTooLarge(budget)},
        {"a batch whose first file is over the budget", {budget + 1, 10}, Failure::batchTooLarge(budget)},
        {"an empty file after the budget is spent", {budget, 0}, std::nullopt},
        {"25 files", std::vector<std::int64_t>(25, 100), std::nullopt},
        {"26 files", std::vector<std::int64_t>(26, 100), Failure::tooManyFiles(25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        Paths paths;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) paths.push_back(sized(folder, "f" + std::to_string(i) + ".csv", c.sizes[i]));
        ImportFileReader reader;
        const auto read = reader.read(reader.registerFiles(listOf(paths)));
        if (c.failure) {
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error(), *c.failure);
            continue;
        }
        ASSERT_TRUE(read.has_value());
        std::vector<std::size_t> expected;
        for (auto size : c.sizes) expected.push_back(static_cast<std::size_t>(size));
        EXPECT_EQ(sizesOf(*read), expected);
        EXPECT_EQ(std::holds_alternative<ImportFilePayload::Single>(read->value), c.sizes.size() == 1);
    }
}

TEST(ImportFileReader, ABatchKeepsTheRegisteredOrder) {
    ScratchFolder folder;
    testing::writeFile(folder / "b.csv", "second");
    testing::writeFile(folder / "a.csv", "first");
    ImportFileReader reader;
    // Registered against alphabetical order, so sorting by name would fail here.
    const auto read = reader.read(reader.registerFiles(listOf({folder / "b.csv", folder / "a.csv"})));
    ASSERT_TRUE(read.has_value());
    const auto& files = std::get<ImportFilePayload::Batch>(read->value).files;
    EXPECT_EQ(files.first.view(), "second");
    EXPECT_EQ(files.rest.at(0).view(), "first");
}

TEST(ImportFileReader, TooManyFilesOpensNone) {
    int opened = 0;
    // An opener returns a descriptor or a negated errno. This one only counts its calls, which
    // shows that the number of files is checked before anything is opened.
    ImportFileReader reader(budget, [&](const std::filesystem::path&) {
        ++opened;
        return -ENOENT;
    });
    const auto read = reader.read(reader.registerFiles(listOf(Paths(26, "/nowhere.csv"))));
    EXPECT_EQ(read.error(), Failure::tooManyFiles(25));
    EXPECT_EQ(opened, 0);
}

// The kernel's own files report a size of 0 whatever they hold: the bytes read decide.
TEST(ImportFileReader, AFileWithoutAReportedSizeIsJudgedByWhatWasRead) {
    const std::filesystem::path unreported = "/proc/self/status";
    struct stat status{};
    if (::stat(unreported.c_str(), &status) != 0 || status.st_size != 0) GTEST_SKIP() << "no file without a size here";
    ImportFileReader roomy;
    const auto read = roomy.read(roomy.registerFiles(listOf({unreported})));
    ASSERT_TRUE(read.has_value());
    EXPECT_GT(sizesOf(*read).front(), 16u);

    ImportFileReader tight(16);
    // The read above proved that the file holds more than 16 bytes, so this budget must be
    // exceeded. With a reported size of 0, only the bytes actually read can reveal it.
    EXPECT_EQ(tight.read(tight.registerFiles(listOf({unreported}))).error(), Failure::fileTooLarge(16));
}

TEST(ImportFileReader, WhatCannotBeReadIsRefusedWithItsFailure) {
    ScratchFolder folder;
    testing::writeFile(folder / "deleted.csv", "gone soon");
    testing::writeFile(folder / "locked.csv", "secret");
    ASSERT_EQ(::mkfifo((folder / "pipe.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.csv");
    // The refusal of a read for lack of permission, as the system gives it to anyone but
    // an administrator (who may read any file).
    const auto opener = [&](const std::filesystem::path& path) -> int {
        if (path.filename() == "locked.csv") return -EACCES;
        // O_NONBLOCK keeps the open of the FIFO from waiting for a writer. This opener replaces
        // the reader's own, so it has to ask for that itself.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return descriptor >= 0 ? descriptor : -errno;
    };
    struct Case {
        const char* name;
        Paths paths;
        Failure failure;
    };
    // Opening the FIFO, the folder and /dev/zero works, so their refusal comes later, from what
    // they are: a FIFO without a writer would read as an empty file, and /dev/zero would run into
    // the size limit, a different failure. In the last case the FIFO comes first and decides the
    // result; locked.csv would have given accessDenied.
    const std::vector<Case> cases{
        {"a file without read permission", {folder / "locked.csv"}, Failure::accessDenied()},
        {"a file deleted after it was chosen", {folder / "deleted.csv"}, Failure::unavailable()},
        {"a FIFO, without waiting for a writer", {folder / "pipe.csv"}, Failure::unavailable()},
        {"a folder", {folder / "folder.csv"}, Failure::unavailable()},
        {"a device", {"/dev/zero"}, Failure::unavailable()},
        {"a batch stopping at its unreadable second file", {folder / "pipe.csv", folder / "locked.csv"},
         Failure::unavailable()},
    };
    ImportFileReader reader(budget, opener);
    std::vector<std::string> tokens;
    // All paths are registered before the deletion, because the file must disappear between being
    // chosen and being read.
    for (const auto& c : cases) tokens.push_back(reader.registerFiles(listOf(c.paths)));
    std::filesystem::remove(folder / "deleted.csv");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(reader.read(tokens[i]).error(), cases[i].failure);
    }
}

TEST(ImportFileReader, APermissionRefusedByTheSystemIsAccessDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "an administrator reads every file";
    ScratchFolder folder;
    testing::writeFile(folder / "locked.csv", "secret");
    std::filesystem::permissions(folder / "locked.csv", std::filesystem::perms::none);
    // No opener is passed, so the refusal comes from the real system call.
    ImportFileReader reader;
    EXPECT_EQ(reader.read(reader.registerFiles(listOf({folder / "locked.csv"}))).error(), Failure::accessDenied());
}

TEST(ImportFileReader, CancellingBeforeOrAfterAFileDropsEverything) {
    ScratchFolder folder;
    testing::writeFile(folder / "a.csv", "a");
    testing::writeFile(folder / "b.csv", "b");
    // Asked before and after each file: cancelling at any ask of a two-file read gives
    // `cancelled` and no bytes.
    for (int cancelAt = 0; cancelAt < 4; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        ImportFileReader reader;
        int asks = 0;
        // Asks 0 and 1 surround a.csv, 2 and 3 surround b.csv. At ask 3 both files have been read,
        // and their bytes are still dropped.
        const auto read = reader.read(reader.registerFiles(listOf({folder / "a.csv", folder / "b.csv"})),
                                      [&] { return asks++ == cancelAt; });
        EXPECT_EQ(read.error(), Failure::cancelled());
    }
}

}  // namespace import_file_reader_tests
}  // namespace dovede
