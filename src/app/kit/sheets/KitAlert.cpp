/*
 * Builds a question in the sheet's scrolling body as one column: title, message, added controls,
 * then a row of buttons. Each button's role decides its look, its place in the row and whether a
 * click accepts or rejects. The default is settled only when the alert is shown, after its buttons
 * have been added.
 */
#include "app/kit/sheets/KitAlert.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/KitLabels.hpp"

namespace dovede::app {

KitAlert::KitAlert(const QString& title, const QString& message, QWidget* parent) : KitSheet(parent) {
    setWindowTitle(title);
    // The alert is deleted once closed, so its holder reads clickedButton() while handling the
    // result, not later.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(alertWidth);
    column_ = new QVBoxLayout(body());
    column_->setContentsMargins(20, 20, 20, 18);
    column_->setSpacing(10);
    // The texts may quote names from outside: a few lines of each are shown, however long.
    title_ = KitLabels::makeWrapped(title, Theme::font(15, QFont::DemiBold), Theme::ink(), 4, body());
    title_->setObjectName("alertTitle");
    column_->addWidget(title_);
    message_ = KitLabels::makeWrapped(message, Theme::font(13), Theme::inkSoft(), 12, body());
    message_->setObjectName("alertMessage");
    message_->setVisible(!message.isEmpty());
    column_->addWidget(message_);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);
    buttons_->addStretch(1);
    column_->addSpacing(6);
    column_->addLayout(buttons_);
}

QPushButton* KitAlert::addButton(const QString& text, Role role, const char* objectName) {
    auto* button = new QPushButton(text, body());
    button->setAccessibleName(text);
    button->setFont(Theme::font(13, QFont::Medium));
    if (objectName != nullptr) button->setObjectName(objectName);
    switch (role) {
        case Role::confirm:
            InspectorButtons::dressProminent(button);
            confirms_.append(button);
            break;
        case Role::irreversible:
            InspectorButtons::dressProminent(button);
            // Left out of confirms_, the list showEvent picks the default from.
            break;
        case Role::destructive:
            InspectorButtons::dressPlain(button);
            // Appended, since setting the new rule alone would drop the style the button already
            // has.
            button->setStyleSheet(button->styleSheet() + QStringLiteral(" QPushButton { color: %1; }")
                                                             .arg(Theme::color(DovedeColor::critical).name()));
            break;
        case Role::cancel:
            InspectorButtons::dressPlain(button);
            break;
    }
    if (role == Role::cancel) {
        // Cancelling comes first, after the row's leading space.
        buttons_->insertWidget(1, button);
        // The first cancelling button keeps Escape; a later one still lands at index 1, to its
        // left.
        if (cancelButton() == nullptr) setCancelButton(button);
    } else {
        buttons_->addWidget(button);
    }
    connect(button, &QPushButton::clicked, this, [this, button, role] {
        // Recorded before closing, because accept() and reject() emit their signals at once and
        // handlers may ask which button it was.
        clicked_ = button;
        if (role == Role::cancel) {
            reject();
        } else {
            accept();
        }
    });
    return button;
}

// With title, message, spacing and row the count is 4, so the first control goes in at 2; a second
// goes in at 3, below it.
void KitAlert::addControl(QWidget* control) {
    // Above the spacing and the buttons' row.
    column_->insertWidget(column_->count() - 2, control);
}

QString KitAlert::text() const { return title_->text(); }

QString KitAlert::informativeText() const { return message_->text(); }

void KitAlert::setInformativeText(const QString& message) {
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
}

void KitAlert::showEvent(QShowEvent* event) {
    // Must come before the base call, which may give the keys to the default button as the sheet
    // opens.
    if (defaultButton() == nullptr && !confirms_.isEmpty()) setDefaultButton(confirms_.first());
    KitSheet::showEvent(event);
}

}  // namespace dovede::app
