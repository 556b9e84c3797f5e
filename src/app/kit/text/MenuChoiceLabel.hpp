#pragma once

#include <QString>

class QAction;
class QMenu;

namespace dovede::app {
class VisibleMenuLabel;
}

namespace dovede::app::MenuChoiceLabel {

// Dresses a pop-up menu's item: the title alone, or with the check mark when it is the
// current choice. The menu's own font and colours apply.
void apply(QAction* action, const QString& title, bool isSelected);
// Gives a pop-up menu the kit's colours and font: the inset fill, `ink` text, and the
// accent wash behind the item under the pointer.
void dressMenu(QMenu* menu);
// Gives a pop-up face its dressed menu, which opens at least as wide as the face it drops
// from.
QMenu* attachMenu(VisibleMenuLabel* face, const QString& objectName);
// Whether the item shows the check mark.
bool isSelected(const QAction* action);

}  // namespace dovede::app::MenuChoiceLabel
