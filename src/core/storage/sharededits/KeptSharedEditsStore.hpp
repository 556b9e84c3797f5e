#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/storage/sharededits/KeptSharedEdits.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/files/PlatformFileError.hpp"

namespace dovede {

// The file "kept-shared-edits.json" of an account folder: compact JSON with sorted keys,
// replaced whole by an atomic write. Loading never fails: any problem reads as no file.
//
// A file that does not read completely (damaged, of another version, past the bounds, with
// drafts, hand-backs or owed writes that do not read, or with two owed writes of one
// command) is never overwritten or removed: before the next rewrite or
// clearing it is moved aside, beside itself, as
// "kept-shared-edits.unreadable-<yyyyMMdd'T'HHmmss'Z'>.json", and that call reports it once
// with a sentence for the user.
class KeptSharedEditsStore {
public:
    using Clock = std::function<Instant()>;

    // The largest file read, and the most JSON elements in a file of `fileBytes` bytes. A
    // kept draft is a task's texts and blocker, an owed typed write one command (each text
    // bounded by the server: a summary 64 KiB, other texts 1,000 characters), and every
    // write the server has not taken is kept, however many: the element bound grows with the
    // file, so that a file of many small owed writes reads whole. The text is read once and
    // its lists decoded an element at a time (one element's tree beside the text and the
    // content, never the whole file's), and written an element at a time, so a read costs
    // about twice the file and time in proportion to it. What this program writes is checked
    // against the same bounds before it is written (`isReadable`): a file past them is never
    // written.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{64} << 20;
    static constexpr std::size_t baseElements = std::size_t{1} << 16;
    static constexpr std::size_t bytesPerElement = 32;
    static constexpr std::size_t maximumElements(std::uint64_t fileBytes) {
        return baseElements + static_cast<std::size_t>(fileBytes / bytesPerElement);
    }
    // Whether the reader reads a file of this size holding this many elements.
    static constexpr bool isReadable(std::uint64_t fileBytes, std::size_t elements) {
        return fileBytes <= maximumFileBytes && elements <= maximumElements(fileBytes);
    }

    // Without a clock, the system's time names a file moved aside.
    explicit KeptSharedEditsStore(std::filesystem::path url, Clock clock = {});

    const std::filesystem::path& url() const { return url_; }

    // The kept content, or absent when there is no file or it cannot be read as version 1.
    std::optional<KeptSharedEdits> load() const;

    // What a save or clearing had to do besides its own work.
    struct Report {
        // The sentence telling the user that an unreadable file was moved aside, and where.
        std::optional<std::string> setAsideNotice;
        friend bool operator==(const Report&, const Report&) = default;
    };

    // Writes the content, creating the folder when needed. Fails with the platform's error,
    // or when the content is past what `load` reads (`isReadable`), leaving any previous file
    // as it was.
    std::expected<Report, PlatformFileError> save(const KeptSharedEdits& content) const;

    // Removes the file; a missing file or a failed removal is ignored.
    Report clear() const;

private:
    // Moves an existing file that does not read completely out of the way.
    std::expected<Report, PlatformFileError> setAsideIfUnreadable() const;

    std::filesystem::path url_;
    Clock clock_;
};

}  // namespace dovede
