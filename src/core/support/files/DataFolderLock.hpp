#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "core/support/files/PlatformFileError.hpp"

namespace dovede {

// The claim of one writer on a data folder: an exclusive advisory lock (flock) on a lock
// file inside it, held for as long as this value lives. Every file of the folder is
// replaced through fixed or per-write side files and appended in place under a journal;
// two writers at once would undo or overwrite each other's work, so a second writer (another
// window, another program, or another store in this process) is refused. Readers that never
// write take no lock.
class DataFolderLock {
public:
    // The lock file's name inside the data folder.
    static constexpr std::string_view fileName = ".dovede.lock";

    // Creates the folder when it is missing, then takes the lock without waiting. A folder
    // another writer holds fails with `alreadyInUse`; any other failure carries the
    // platform's sentence.
    static std::expected<DataFolderLock, PlatformFileError> acquire(const std::filesystem::path& folder);

    // "Dovede is already using the data folder “<folder>” in another window or program."
    static PlatformFileError alreadyInUse(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    // Releases the lock; the lock file stays, so that a writer waiting for it never locks a
    // file that is about to be removed.
    ~DataFolderLock();

    const std::filesystem::path& folder() const { return folder_; }

private:
    DataFolderLock(int descriptor, std::filesystem::path folder);

    int descriptor_ = -1;
    std::filesystem::path folder_;
};

}  // namespace dovede
