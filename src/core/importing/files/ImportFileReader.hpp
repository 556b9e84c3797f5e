#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/importing/ImportCancelTest.hpp"
#include "core/importing/ImportLimits.hpp"
#include "core/importing/plan/NonEmptyArray.hpp"
#include "core/importing/session/ImportFilePayload.hpp"
#include "core/importing/session/ImportFileReadFailure.hpp"

namespace dovede {

// The files a person chose for an import, kept under one-use tokens until the session reads
// them. Registering happens on the main thread, reading on a worker: the table of tokens is
// the only state both touch, and the mutex is held only to insert or remove one entry,
// never while a file is opened or read.
//
// A selection is read whole, one file at a time, within one byte budget: at most 25 files
// and `maximumSelectedBytes` bytes together. Files are read with plain bounded reads (a file
// cut short while mapped would kill the process), never more than the budget left plus one
// byte whatever size the file reports, and only regular files: a FIFO, a device or a socket
// is refused before anything is read, and opening never blocks.
class ImportFileReader {
public:
    // Opens a path for reading: a descriptor, or the negated errno of the refusal.
    using FileOpener = std::function<int(const std::filesystem::path& path)>;

    static constexpr std::int64_t maximumFiles = 25;

    explicit ImportFileReader(std::int64_t maximumSelectedBytes = ImportLimits::maximumSelectedFileBytes,
                              FileOpener opener = {});
    ImportFileReader(const ImportFileReader&) = delete;
    ImportFileReader& operator=(const ImportFileReader&) = delete;

    // Keeps the paths, in the chosen order, under a fresh random token and returns it.
    std::string registerFiles(NonEmptyArray<std::filesystem::path> paths);

    // Consumes the token first, whatever follows: a second read of it, like one of a token
    // never registered, is `unavailable`. One file gives `single`, more give `batch` in the
    // registered order; the first failure ends the read and drops what was read. The cancel
    // test is asked before each file is opened and after each is read.
    std::expected<ImportFilePayload, ImportFileReadFailure> read(const std::string& token,
                                                                const ImportCancelTest& shouldCancel = importNeverCancels);

    // Whether a token still waits for its read.
    bool isWaiting(const std::string& token) const;

private:
    std::expected<std::string, ImportFileReadFailure> readOne(const std::filesystem::path& path, std::int64_t byteLimit,
                                                             const ImportFileReadFailure& overflow,
                                                             const ImportCancelTest& shouldCancel) const;

    const std::int64_t maximumSelectedBytes_;
    const FileOpener opener_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, NonEmptyArray<std::filesystem::path>> pathsByToken_;
};

}  // namespace dovede
