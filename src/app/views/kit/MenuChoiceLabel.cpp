/*
 * Keeps a menu item's selected state in a dynamic property beside its icon, so reading it back
 * never depends on the icon.
 */
#include "app/views/kit/MenuChoiceLabel.hpp"

#include <QAction>

#include "app/platform/Symbols.hpp"

namespace dovede::app::MenuChoiceLabel {

void apply(QAction* action, const QString& title, bool isSelected) {
    action->setText(title);
    action->setIcon(isSelected ? Symbols::icon("checkmark") : QIcon());
    action->setIconVisibleInMenu(isSelected);
    action->setProperty("isSelected", isSelected);
}

// An action that never went through apply has no such property, and the invalid variant reads as
// false.
bool isSelected(const QAction* action) { return action->property("isSelected").toBool(); }

}  // namespace dovede::app::MenuChoiceLabel
