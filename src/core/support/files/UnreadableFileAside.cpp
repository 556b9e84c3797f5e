/*
 * Sets a file aside under a free name beside a given path, either by renaming it or by copying its
 * content. Both ways take candidate names from one helper, counting up until one is free. The copy
 * goes piece by piece from a stream into a newly created file, and its path is returned only after
 * the data is flushed.
 */
#include "core/support/files/UnreadableFileAside.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/support/files/PlatformFileStream.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede::UnreadableFileAside {

namespace {

// The last extension is replaced: "a/log.json" gives "a/log.unreadable.json" for counter 1 and
// "a/log.unreadable-3.json" for counter 3.
std::filesystem::path asideName(const std::filesystem::path& url, int counter) {
    const std::string stem = url.stem().string() + ".unreadable";
    if (counter < 2) return url.parent_path() / (stem + ".json");
    return url.parent_path() / (stem + "-" + std::to_string(counter) + ".json");
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        // A signal that interrupts the call before any byte is written is no failure, so the same
        // bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // A write may take only part: if 4 of 10 bytes went out, the next round offers the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::expected<std::filesystem::path, PlatformFileError> moveAside(const std::filesystem::path& url) {
    auto aside = asideName(url, 1);
    for (int counter = 2; PlatformFiles::exists(aside); ++counter) aside = asideName(url, counter);
    if (std::rename(url.c_str(), aside.c_str()) != 0) {
        return std::unexpected(PlatformFileError::fromErrno(errno, "move aside", url.string()));
    }
    return aside;
}

std::expected<std::filesystem::path, PlatformFileError> copyAside(const std::filesystem::path& file,
                                                                  const std::filesystem::path& url) {
    // Opened before a name is claimed, so an unopenable source creates no file.
    auto stream = PlatformFileStream::open(file);
    if (!stream) return std::unexpected(std::move(stream.error()));
    std::filesystem::path aside;
    int descriptor = -1;
    // A name taken between the look and the creation is passed over, never written over.
    for (int counter = 1; descriptor < 0; ++counter) {
        aside = asideName(url, counter);
        // O_EXCL makes looking and creating one step; EEXIST moves on to the next counter.
        descriptor = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno != EEXIST) {
            return std::unexpected(PlatformFileError::fromErrno(errno, "keep a copy of", file.string()));
        }
    }
    // Callers build the error first, since close and unlink may change errno.
    auto fail = [&](PlatformFileError error) -> std::expected<std::filesystem::path, PlatformFileError> {
        ::close(descriptor);
        ::unlink(aside.c_str());
        return std::unexpected(std::move(error));
    };
    while (true) {
        auto piece = stream->next();
        if (!piece) return fail(std::move(piece.error()));
        // An empty piece marks the end of the file.
        if (piece->empty()) break;
        if (!writeAll(descriptor, *piece)) return fail(PlatformFileError::fromErrno(errno, "write", aside.string()));
    }
    if (::fsync(descriptor) != 0) return fail(PlatformFileError::fromErrno(errno, "write", aside.string()));
    ::close(descriptor);
    return aside;
}

}  // namespace dovede::UnreadableFileAside
