#pragma once

namespace dovede {

// The text field that has the keys, as the Edit menu's text items read it.
struct FocusedText {
    // Typing changes it (not read-only).
    bool editable = false;
    bool hasSelection = false;
    bool hasText = false;
    // A password field: its text is never copied out of it.
    bool concealed = false;

    friend bool operator==(const FocusedText&, const FocusedText&) = default;
};

}  // namespace dovede
