/*
 * Builds a card for one declared period and a strip for a status sentence. The card takes its
 * texts and its look in the constructor and has no method to change them, so another state needs
 * another card. The strip is made once and rewritten by setMessage. Neither acts by itself: the
 * card's buttons only call the functions it was given.
 */
#include "app/screens/timeaway/AwayDeclarationCard.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/InspectorButtons.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/QtText.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"

namespace dovede::app {

namespace {

QLabel* textLabel(const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text keeps a sentence with angle brackets from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

AwayDeclarationCard::AwayDeclarationCard(const PersonAvailabilityDeclaration& declaration, CalendarDay today,
                                         Look look, std::function<void()> onEdit, std::function<void()> onRemove,
                                         QWidget* parent)
    : ShellInset(parent) {
    // The declaration's id in the name tells the cards apart in the widget tree, since their
    // buttons share the same names.
    setObjectName(toQString("away-card-" + declaration.id.lowercaseString()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14 + 4, 14 + 4, 14 + 4, 14 + 6);
    column->setSpacing(8);
    const std::string heading = AvailabilityCopy::declarationTitle(declaration.kind, declaration.availability);
    const std::string dates = AvailabilityCopy::rangeLabel(declaration.startsOn, declaration.endsOn, today);
    title_ = textLabel(Theme::font(13.5, QFont::DemiBold), Theme::ink(), this);
    title_->setText(toQString(heading));
    range_ = textLabel(Theme::font(12.5), Theme::inkMeta(), this);
    range_->setText(toQString(dates));
    column->addWidget(title_);
    column->addWidget(range_);
    setAccessibleName(toQString(heading + ", " + dates));

    // Follows the action's title in both accessible names, hence the leading space. The visible
    // titles are the same on every card; the heading and the first day say which period the button
    // acts on.
    const std::string from = " " + heading + " from " + AvailabilityCopy::dayLabel(declaration.startsOn, today);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 2, 0, 0);
    buttons->setSpacing(8);
    edit_ = new QPushButton(toQString(AvailabilityCopy::editActionTitle), this);
    edit_->setObjectName("away-edit");
    edit_->setAccessibleName(toQString(std::string(AvailabilityCopy::editActionTitle) + from));
    InspectorButtons::dressPlain(edit_);
    // Edit is off while this period is being edited, but Remove stays on then. Saving or a pending
    // removal turns both off.
    edit_->setEnabled(!look.isEditing && !look.isSaving && !look.isBeingRemoved);
    remove_ = new QPushButton(toQString(AvailabilityCopy::removeActionTitle), this);
    remove_->setObjectName("away-remove");
    remove_->setAccessibleName(toQString(std::string(AvailabilityCopy::removeActionTitle) + from));
    InspectorButtons::dressPlain(remove_);
    remove_->setEnabled(!look.isSaving && !look.isBeingRemoved);
    // The function is moved into the lambda and lives as long as the connection. Calling an empty
    // std::function would throw, hence the test, here and for Remove.
    connect(edit_, &QPushButton::clicked, this, [onEdit = std::move(onEdit)] {
        if (onEdit) onEdit();
    });
    connect(remove_, &QPushButton::clicked, this, [onRemove = std::move(onRemove)] {
        if (onRemove) onRemove();
    });
    buttons->addWidget(edit_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    if (look.isBeingRemoved) {
        // An effect set on the card fades all its children with it, so labels and buttons need no
        // dimming of their own. The card owns the effect.
        auto* fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.5);
        setGraphicsEffect(fade);
    }
}

AwayStatusStrip::AwayStatusStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("away-status");
    // A QWidget subclass does not paint a style sheet's background without this attribute, and the
    // wash set in setMessage would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 8, 11, 8);
    text_ = textLabel(Theme::font(12.5), Theme::inkMeta(), this);
    layout->addWidget(text_);
}

// Sets the wash and the ink on each call, so going from a warning back to plain information leaves
// nothing of the warning behind.
void AwayStatusStrip::setMessage(const QString& message, bool isWarning) {
    isWarning_ = isWarning;
    text_->setText(message);
    const QColor wash = isWarning ? Theme::color(DovedeColor::warningWash) : Theme::accentWash();
    // The selector names the strip's own object name, so the sentence inside gets no box of its
    // own; renaming the strip would lose the wash. HexArgb writes the alpha too, which the default
    // colour name drops.
    setStyleSheet(QString("#away-status { background: %1; border-radius: 10px; }").arg(wash.name(QColor::HexArgb)));
    // The ink goes through the sentence's own style sheet: a palette set by hand is polished
    // away when the strip's style sheet changes again, which left a warning in the quiet ink.
    const QColor ink = isWarning ? Theme::color(DovedeColor::warning) : Theme::inkMeta();
    text_->setStyleSheet(QString("color: %1;").arg(ink.name(QColor::HexArgb)));
    setAccessibleName(message);
}

}  // namespace dovede::app
