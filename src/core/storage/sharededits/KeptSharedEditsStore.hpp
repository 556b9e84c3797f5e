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
// A file that does not read completely (damaged, of another version, or with drafts or
// hand-backs that do not read) is never overwritten or removed: before the next rewrite or
// clearing it is moved aside, beside itself, as
// "kept-shared-edits.unreadable-<yyyyMMdd'T'HHmmss'Z'>.json", and that call reports it once
// with a sentence for the user.
class KeptSharedEditsStore {
public:
    using Clock = std::function<Instant()>;

    // The largest file read, and the most JSON elements in it. A kept draft is a task's
    // texts and blocker (a few KB at most, a few dozen elements) and one is kept per task
    // edited while the edits could not be sent: a few hundred drafts take well under 2 MB.
    // A file past either bound is one this program did not write, read as unreadable
    // before it is parsed; within both the parse builds a few times the file's size plus
    // a few MB.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{16} << 20;
    static constexpr std::size_t maximumElements = std::size_t{1} << 16;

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
    // leaving any previous file as it was.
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
