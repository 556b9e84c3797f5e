/*
 * Owns the descriptor of a temporary file that loses its name right after creation, so its space
 * is freed once the last descriptor closes. Moving hands the descriptor on, and -1 marks an object
 * holding none.
 */
#include "devserver/front/SpoolFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace dovede::devserver {

SpoolFile::SpoolFile(const std::filesystem::path& folder) {
    std::string pattern = (folder / "body.XXXXXX").string();
    // The X's are filled in in place, which gives `unlink` the real name.
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) ::unlink(pattern.c_str());
}

SpoolFile::SpoolFile(SpoolFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SpoolFile& SpoolFile::operator=(SpoolFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SpoolFile::~SpoolFile() { close(); }

bool SpoolFile::append(const char* data, std::size_t size) {
    while (size > 0) {
        // A write may take only part of the block; after a failure, what was already written stays
        // in the file.
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void SpoolFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace dovede::devserver
