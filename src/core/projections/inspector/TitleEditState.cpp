/*
 * Holds the draft of a rename: beginEditing opens an edit, commit or abandon closes it, and
 * nameChanged refreshes the draft only while none is open.
 */
#include "core/projections/inspector/TitleEditState.hpp"

#include "core/support/text/Text.hpp"

namespace dovede {

void TitleEditState::beginEditing(std::string_view name) {
    draftName = std::string(name);
    isEditing = true;
}

std::optional<std::string> TitleEditState::commit() {
    if (!isEditing) {
        return std::nullopt;
    }
    auto name = text::trimmed(draftName);
    // Closed before the blank check, so a blank draft ends the edit too.
    isEditing = false;
    if (name.empty()) {
        return std::nullopt;
    }
    return name;
}

void TitleEditState::abandon(std::string_view name) {
    draftName = std::string(name);
    isEditing = false;
}

void TitleEditState::nameChanged(std::string_view name) {
    if (!isEditing) {
        draftName = std::string(name);
    }
}

}  // namespace dovede
