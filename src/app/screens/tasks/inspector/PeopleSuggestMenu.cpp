/*
 * Keeps a list of names and mirrors it as the actions of a popup menu on a tool button. Setting a
 * different list rebuilds the actions and shows or hides the button; triggering an action emits
 * that action's name. The button starts hidden with an empty list, so the two agree before the
 * first call.
 */
#include "app/screens/tasks/inspector/PeopleSuggestMenu.hpp"

#include <QMenu>

#include "app/platform/Symbols.hpp"
#include "app/kit/text/MenuChoiceLabel.hpp"
#include "app/kit/Theme.hpp"
#include "core/projections/people/PersonAutocompleteFieldPresentation.hpp"

namespace dovede::app {

PeopleSuggestMenu::PeopleSuggestMenu(QWidget* parent) : QToolButton(parent) {
    setObjectName("peopleSuggestMenu");
    const QString tooltip = QString::fromUtf8(PersonAutocompleteFieldPresentation::suggestMenuTooltip);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(30, 30);
    setIcon(QIcon(Symbols::tinted("person.crop.circle", 16, Theme::inkMeta(), devicePixelRatioF())));
    setIconSize(QSize(16, 16));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setPopupMode(QToolButton::InstantPopup);
    setStyleSheet("QToolButton { border: none; } QToolButton::menu-indicator { image: none; width: 0; }");
    menu_ = new QMenu(this);
    menu_->setObjectName("peopleSuggestMenuItems");
    MenuChoiceLabel::dressMenu(menu_);
    setMenu(menu_);
    setVisible(false);
}

void PeopleSuggestMenu::setNames(const std::vector<std::string>& names) {
    // The same list again leaves the actions alone; the owner may pass its list on every key.
    if (names == names_) return;
    names_ = names;
    menu_->clear();
    for (const auto& name : names_) {
        // Plain text: an "&" in a name is a character, not a shortcut. The offer shows the
        // name isolated and bounded; choosing it gives the name itself.
        const QString title = QString::fromStdString(name);
        const QString shown = QString::fromStdString(PersonAutocompleteFieldPresentation::shownName(name));
        // A doubled "&" is drawn as one: "R&D" goes in as "R&&D" and reads "R&D".
        QAction* action = menu_->addAction(QString(shown).replace('&', "&&"));
        // The name is captured by value, so the action does not depend on `names_`, which the next
        // list replaces.
        connect(action, &QAction::triggered, this, [this, title] { Q_EMIT nameChosen(title); });
    }
    setVisible(!names_.empty());
}

QStringList PeopleSuggestMenu::names() const {
    QStringList list;
    for (const auto& name : names_) list << QString::fromStdString(name);
    return list;
}

}  // namespace dovede::app
