#pragma once

#include <variant>

namespace dovede {

// What the task editor does with one blocker edit.
struct BlockerEditRoute {
    // Save the blocker without assigning a new owner; an open notify window keeps running.
    struct CommitKeepingNotifyWindow {
        bool debounced = false;
        friend bool operator==(const CommitKeepingNotifyWindow&, const CommitKeepingNotifyWindow&) = default;
    };
    // Close any notify window and save; `notifyOwner` says whether the save may write the
    // owner the who text names.
    struct Commit {
        bool notifyOwner = false;
        bool debounced = false;
        friend bool operator==(const Commit&, const Commit&) = default;
    };
    // Start the window that assigns the named owner after a pause.
    struct OpenNotifyWindow {
        friend bool operator==(const OpenNotifyWindow&, const OpenNotifyWindow&) = default;
    };

    std::variant<CommitKeepingNotifyWindow, Commit, OpenNotifyWindow> value;

    friend bool operator==(const BlockerEditRoute&, const BlockerEditRoute&) = default;
};

}  // namespace dovede
