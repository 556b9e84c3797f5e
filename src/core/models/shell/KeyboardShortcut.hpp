#pragma once

namespace dovede {

// A key pressed with Ctrl, and Shift when `shift` is set. `key` is the character on the
// key: a lower-case letter, a digit, ',' or '`'.
struct KeyboardShortcut {
    char key = 0;
    bool shift = false;

    friend bool operator==(const KeyboardShortcut&, const KeyboardShortcut&) = default;
};

}  // namespace dovede
