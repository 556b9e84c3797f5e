/*
 * Styles pop-up menus and marks the chosen item. attachMenu() builds a menu, dresses it and hands
 * it to its face, while apply() sets an item's title and check mark. The choice is kept as a
 * property on the action, which isSelected() reads back.
 */
#include "app/kit/text/MenuChoiceLabel.hpp"

#include <QAction>
#include <QMenu>

#include "app/kit/Theme.hpp"
#include "app/kit/text/VisibleMenuLabel.hpp"

#include "app/platform/Symbols.hpp"

namespace dovede::app::MenuChoiceLabel {

void apply(QAction* action, const QString& title, bool isSelected) {
    action->setText(title);
    // The check mark in the menu's text colour, drawn sharp on high-density screens too.
    action->setIcon(isSelected ? QIcon(Symbols::tinted("checkmark", 16, Theme::ink(), 2.0)) : QIcon());
    // Set per action, this overrides a platform or application default that hides icons in menus.
    action->setIconVisibleInMenu(isSelected);
    action->setProperty("isSelected", isSelected);
}

void dressMenu(QMenu* menu) {
    QPalette colours = menu->palette();
    QColor fill = Theme::inset();
    // Only the alpha changes: a translucent theme colour turns solid with the same red, green and
    // blue.
    fill.setAlphaF(1.0f);
    colours.setColor(QPalette::Window, fill);
    colours.setColor(QPalette::Base, fill);
    colours.setColor(QPalette::WindowText, Theme::ink());
    colours.setColor(QPalette::Text, Theme::ink());
    colours.setColor(QPalette::ButtonText, Theme::ink());
    QColor highlight = Theme::accentWash();
    highlight.setAlphaF(1.0f);
    colours.setColor(QPalette::Highlight, highlight);
    colours.setColor(QPalette::HighlightedText, Theme::accent());
    menu->setPalette(colours);
    menu->setFont(Theme::font(13.5));
}

QMenu* attachMenu(VisibleMenuLabel* face, const QString& objectName) {
    auto* menu = new QMenu(face);
    menu->setObjectName(objectName);
    dressMenu(menu);
    // Read at each opening, since the face can be resized after the menu is attached.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, face] { menu->setMinimumWidth(face->width()); });
    face->setMenu(menu);
    return menu;
}

bool isSelected(const QAction* action) { return action->property("isSelected").toBool(); }

}  // namespace dovede::app::MenuChoiceLabel
