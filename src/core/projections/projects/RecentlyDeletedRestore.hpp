#pragma once

#include <optional>
#include <string>

namespace dovede {

// What a recently deleted shared project's row offers: the restore button, or a note
// saying why not.
struct RecentlyDeletedRestore {
    // Absent when the row offers the restore button.
    std::optional<std::string> note;

    static RecentlyDeletedRestore restore() { return {std::nullopt}; }
    static RecentlyDeletedRestore noting(std::string sentence) { return {std::move(sentence)}; }
    bool offersRestore() const { return !note; }

    friend bool operator==(const RecentlyDeletedRestore&, const RecentlyDeletedRestore&) = default;
};

}  // namespace dovede
