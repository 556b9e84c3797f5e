#pragma once

#include <optional>

#include "core/models/shell/FocusedText.hpp"
#include "core/models/shell/MenuCommand.hpp"

class QWidget;

namespace dovede::app::FocusedTextField {

// What the Edit menu's text items read of `widget`: none unless it is a one-line or
// multi-line text field.
std::optional<FocusedText> read(const QWidget* widget);

// Cut, Copy, Paste or Select All on `widget`, as its own keys would do them; nothing for
// another widget or another command, and no change to a read-only field.
void perform(QWidget* widget, MenuCommand command);

}  // namespace dovede::app::FocusedTextField
