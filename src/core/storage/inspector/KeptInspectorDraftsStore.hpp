#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/models/inspector/KeptInspectorDrafts.hpp"
#include "core/support/files/PlatformFileError.hpp"

namespace dovede {

// The file "kept-inspector-drafts.json" of an account folder: what the person typed into
// the task inspector and could not save yet (assumption rows without their sentence or
// refused, the composer of a task not created yet), so that it outlives quitting. Compact
// JSON, replaced whole by an atomic write (owner-only); removed when nothing is kept.
//
// A file that does not read completely (damaged, of another version, past a bound, or with
// entries that do not read) is never written over: loading moves it aside, beside itself,
// as "kept-inspector-drafts.unreadable.json" ("-2", "-3", … when taken) and answers the
// sentence that says so, once, with whatever of it did read. Texts longer than the editors
// take (a title's 1,000 characters, a summary's 64 KiB; the shorter texts a title's bound)
// come back cut to it, whole characters kept.
class KeptInspectorDraftsStore {
public:
    // The largest file read, and the most JSON elements in it. A composer holds at most a
    // title of 1,000 characters and a summary of 64 KiB with a few rows, one per project;
    // a task's rows are a few short texts. A few hundred projects' worth takes well under
    // 16 MiB and a few thousand elements; a file past either bound is refused before it
    // is parsed.
    static constexpr std::uint64_t maximumFileBytes = std::uint64_t{16} << 20;
    static constexpr std::size_t maximumElements = std::size_t{1} << 16;

    explicit KeptInspectorDraftsStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    struct Loaded {
        // What read; nothing when there is no file or none of it reads.
        KeptInspectorDrafts drafts;
        // The sentence telling the person that an unreadable file was moved aside, and where.
        std::optional<std::string> setAsideNotice;
        // False when an unreadable file could not be moved aside: then nothing may be
        // written over it.
        bool writable = true;
    };
    // Reads the file, moving it aside when it does not read completely.
    Loaded load() const;
    // The content as it reads, touching nothing: absent when there is no file or it does
    // not read completely.
    std::optional<KeptInspectorDrafts> inspect() const;

    // Writes the drafts (an empty set removes the file), creating the folder when needed.
    // Fails with the platform's error, leaving any previous file as it was.
    std::expected<void, PlatformFileError> save(const KeptInspectorDrafts& drafts) const;

private:
    std::filesystem::path url_;
};

}  // namespace dovede
