#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dovede {

// The in-place rename of the project title: the draft and whether an edit is open.
// Return and focus loss both commit, so the second of the pair must do nothing.
struct TitleEditState {
    std::string draftName;
    bool isEditing = false;

    // Opens an edit holding the shown name.
    void beginEditing(std::string_view name);
    // Closes the edit; the trimmed draft to rename to, none when there was no edit or
    // the draft is blank. An unchanged name is passed on too: the store decides.
    std::optional<std::string> commit();
    // Escape: drops the draft and closes the edit without renaming.
    void abandon(std::string_view name);
    // The shown name changed: an open edit keeps what was typed.
    void nameChanged(std::string_view name);

    friend bool operator==(const TitleEditState&, const TitleEditState&) = default;
};

}  // namespace dovede
