#pragma once

#include <QString>

class QAction;

namespace dovede::app::MenuChoiceLabel {

// Dresses a pop-up menu's item: the title alone, or with the check mark when it is the
// current choice. The menu's own font and colours apply.
void apply(QAction* action, const QString& title, bool isSelected);
// Whether the item shows the check mark.
bool isSelected(const QAction* action);

}  // namespace dovede::app::MenuChoiceLabel
