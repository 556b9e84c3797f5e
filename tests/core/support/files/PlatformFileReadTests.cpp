// The one reader of data files: whatever stands at a data file's path (a link, a FIFO, a
// folder, a file claiming an absurd size) makes the read fail with a sentence; it never
// hangs, aborts or reads elsewhere.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/support/files/PlatformFileRead.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace platform_file_read_tests {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

// A file that claims `size` bytes without using the disk for them.
bool makeSparseFile(const fs::path& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const bool sized = ::ftruncate(fd, size) == 0;
    ::close(fd);
    return sized;
}

TEST(PlatformFileRead, ReadsARegularFileWhole) {
    TemporaryFolder folder;
    const std::string bytes = std::string(200'000, 'x') + "end";
    writeFile(folder / "data.json", bytes);
    const auto read = PlatformFileRead::readAll(folder / "data.json");
    EXPECT_EQ(read, bytes);
    // Into one buffer of the file's size: a text grown piece by piece ends with room for
    // up to twice the file, which at the readers' bounds is the largest part of a read.
    ASSERT_TRUE(read);
    EXPECT_LT(read->capacity(), bytes.size() + bytes.size() / 16);
    writeFile(folder / "empty.json", "");
    EXPECT_EQ(PlatformFileRead::readAll(folder / "empty.json"), "");
    // With room kept after the text for a parser that reads a little past what it parses.
    const auto padded = PlatformFileRead::readAll(folder / "data.json", PlatformFileRead::maximumDataFileBytes, 64);
    EXPECT_EQ(padded, bytes);
    ASSERT_TRUE(padded);
    EXPECT_GE(padded->capacity(), bytes.size() + 64);
}

TEST(PlatformFileRead, WhatIsNotARegularFileIsRefusedWithASentence) {
    TemporaryFolder folder;
    writeFile(folder / "target.json", "{}");
    ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink(folder / "target.json", folder / "link.json");
    fs::create_directory(folder / "folder.json");

    struct Case {
        const char* name;
        std::string sentenceEnd;
    };
    const Case cases[] = {
        // Without O_NONBLOCK this open waits for a writer forever.
        {"fifo.json", ": it is not a regular file."},
        {"link.json", ": it is a symbolic link."},
        {"folder.json", ": Is a directory."},
        {"missing.json", ": No such file or directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = PlatformFileRead::readAll(folder / c.name);
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.error().description.ends_with(c.sentenceEnd)) << read.error().description;
        EXPECT_NE(read.error().description.find((folder / c.name).string()), std::string::npos);
    }
    // The stores' reader is the same one.
    EXPECT_FALSE(PlatformFiles::readAll(folder / "fifo.json"));
    EXPECT_FALSE(PlatformFiles::readAll(folder / "link.json"));
}

TEST(PlatformFileRead, AFileOverTheLimitIsRefusedBeforeAnyByteIsKept) {
    TemporaryFolder folder;
    // A terabyte claimed by a damaged or sparse file: reserving it up front would abort.
    if (!makeSparseFile(folder / "huge.json", off_t{1} << 40)) GTEST_SKIP() << "no sparse files here";
    const auto huge = PlatformFileRead::readAll(folder / "huge.json");
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().description,
              "Could not read \u201c" + (folder / "huge.json").string() + "\u201d: it is larger than the limit of 1 GiB.");

    writeFile(folder / "small.json", "12345");
    EXPECT_EQ(PlatformFileRead::readAll(folder / "small.json", 5), "12345");
    const auto over = PlatformFileRead::readAll(folder / "small.json", 4);
    ASSERT_FALSE(over);
    EXPECT_TRUE(over.error().description.ends_with(": it is larger than the limit of 4 bytes.")) << over.error().description;
}

TEST(PlatformFileStream, BringsTheFileInPiecesUnderTheReadersChecks) {
    TemporaryFolder folder;
    std::string bytes;
    for (int i = 0; i < 50'000; ++i) bytes += std::to_string(i) + ",";
    writeFile(folder / "data.json", bytes);
    auto stream = PlatformFileStream::open(folder / "data.json");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->claimedBytes(), bytes.size());
    std::string read;
    int pieces = 0;
    while (true) {
        auto piece = stream->next();
        ASSERT_TRUE(piece);
        if (piece->empty()) break;
        read += *piece;
        ++pieces;
    }
    EXPECT_EQ(read, bytes);
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(stream->next(), std::string_view{});

    // Read into the reader's own buffer, in turn with pieces, the bytes are the same.
    auto into = PlatformFileStream::open(folder / "data.json");
    ASSERT_TRUE(into);
    std::string readInto;
    for (bool ownBuffer = true;; ownBuffer = !ownBuffer) {
        if (ownBuffer) {
            char buffer[7'000];
            auto count = into->readInto(buffer, sizeof buffer);
            ASSERT_TRUE(count);
            if (*count == 0) break;
            readInto.append(buffer, *count);
        } else {
            auto piece = into->next();
            ASSERT_TRUE(piece);
            if (piece->empty()) break;
            readInto += *piece;
        }
    }
    EXPECT_EQ(readInto, bytes);

    // Refused as the whole read refuses it.
    fs::create_symlink(folder / "data.json", folder / "link.json");
    ASSERT_FALSE(PlatformFileStream::open(folder / "link.json"));
    EXPECT_EQ(PlatformFileStream::open(folder / "link.json").error().description,
              PlatformFileRead::readAll(folder / "link.json").error().description);
    ASSERT_FALSE(PlatformFileStream::open(folder / "data.json", 1000));

    // A file that grows past the limit after it was opened is refused when the bytes
    // arrive, not trusted for the size it claimed.
    writeFile(folder / "growing.json", std::string(100'000, 'x'));
    auto growing = PlatformFileStream::open(folder / "growing.json", 150'000);
    ASSERT_TRUE(growing);
    writeFile(folder / "growing.json", std::string(200'000, 'y'));
    std::optional<PlatformFileError> failure;
    for (int guard = 0; guard < 100 && !failure; ++guard) {
        auto piece = growing->next();
        if (!piece) failure = piece.error();
        else if (piece->empty()) break;
    }
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->description.ends_with(": it is larger than the limit of 150000 bytes.")) << failure->description;
}

TEST(PlatformFiles, FindsTheFirstLinkBelowTheDataFolder) {
    TemporaryFolder folder;
    const fs::path root = folder / "data";
    fs::create_directories(root / "projects" / "real");
    fs::create_directories(folder / "elsewhere");
    fs::create_directory_symlink(folder / "elsewhere", root / "projects" / "linked");
    writeFile(folder / "elsewhere" / "workspace-events.json", "{}");
    fs::create_symlink(folder / "elsewhere" / "workspace-events.json", root / "projects" / "real" / "log.json");
    // The data folder itself may be a link: only what lies below it is checked.
    fs::create_directory_symlink(root, folder / "data-link");

    struct Case {
        fs::path root;
        fs::path path;
        std::optional<fs::path> link;
    };
    const Case cases[] = {
        {root, root / "projects" / "real" / "workspace-events.json", std::nullopt},
        {root, root / "projects" / "missing" / "deeper" / "x.json", std::nullopt},
        {root, root / "projects" / "linked" / "workspace-events.json", root / "projects" / "linked"},
        {root, root / "projects" / "linked", root / "projects" / "linked"},
        {root, root / "projects" / "real" / "log.json", root / "projects" / "real" / "log.json"},
        {root, root, std::nullopt},
        {root, folder / "elsewhere" / "workspace-events.json", std::nullopt},
        {folder / "data-link", folder / "data-link" / "projects" / "real", std::nullopt},
        {folder / "data-link", folder / "data-link" / "projects" / "linked" / "a", folder / "data-link" / "projects" / "linked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(PlatformFiles::firstLinkBelow(c.root, c.path), c.link);
    }
    EXPECT_EQ(PlatformFiles::linkRefusal(root / "projects" / "linked").description,
              "Could not open \u201c" + (root / "projects" / "linked").string() +
                  "\u201d: it is a symbolic link inside the data folder.");
}

}  // namespace platform_file_read_tests
}  // namespace dovede
