#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovede {

// What an append that writes the log file in place needs to undo itself: the file's length
// before the append and the bytes at its end that the append overwrites (the closing of
// the document). It is written beside the log and flushed to disk before the log is
// touched, and removed once the log holds the append; finding it on the next open means
// the append may be half done, and writing `tail` back at `length - tail.size()` and
// cutting the file to `length` restores the log as it was.
struct WorkspaceEventLogJournal {
    std::uint64_t length = 0;
    std::string tail;

    // The journal's bytes: a header line naming the form, the length, the tail's size and
    // a digest of all three, then the tail.
    std::string text() const;
    // The journal written as `text`; none for anything else, including a journal cut short
    // or damaged (which means the log was never touched).
    static std::optional<WorkspaceEventLogJournal> parse(std::string_view text);

    friend bool operator==(const WorkspaceEventLogJournal&, const WorkspaceEventLogJournal&) = default;
};

}  // namespace dovede
