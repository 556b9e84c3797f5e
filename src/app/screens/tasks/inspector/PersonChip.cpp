/*
 * Draws a capsule behind a glyph, a name and a remove button. `setName` is the one place that
 * updates the label, the tooltip and the accessible names, so they stay in step. The button only
 * emits a signal: the chip neither clears its name nor hides, and its owner decides what follows.
 */
#include "app/screens/tasks/inspector/PersonChip.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "app/platform/Symbols.hpp"
#include "app/kit/InspectorButtons.hpp"
#include "app/screens/tasks/inspector/InspectorChrome.hpp"
#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/PlainToolTip.hpp"
#include "core/projections/people/PersonAutocompleteFieldPresentation.hpp"

namespace dovede::app {

PersonChip::PersonChip(QWidget* parent) : QWidget(parent) {
    setObjectName("personChip");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 7, 8, 7);
    row->setSpacing(7);
    auto* glyph = new QLabel(this);
    glyph->setPixmap(Symbols::tinted("person.fill", 12, Theme::accent(), devicePixelRatioF()));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    name_ = KitLabels::make(QString(), Theme::font(14, QFont::DemiBold), Theme::ink(), this);
    name_->setObjectName("personChipName");
    row->addWidget(name_, 0, Qt::AlignVCenter);
    remove_ = InspectorButtons::symbolButton("xmark.circle.fill", 14, Theme::inkMeta(), "personChipRemove", this);
    row->addWidget(remove_, 0, Qt::AlignVCenter);
    connect(remove_, &QToolButton::clicked, this, &PersonChip::removeRequested);
    // `Maximum` makes the size hint the widest the chip gets, so the capsule hugs its name and can
    // still shrink; the height stays at the hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void PersonChip::setName(const QString& name) {
    // The full name is kept apart from the label's text, so `name()` returns exactly what was set
    // even when the label shows a different form.
    fullName_ = name;
    const QString shown = QString::fromStdString(PersonAutocompleteFieldPresentation::shownName(name.toStdString()));
    name_->setText(shown);
    const QString tooltip =
        QString::fromStdString(PersonAutocompleteFieldPresentation::chipRemoveTooltip(name.toStdString()));
    PlainToolTip::set(remove_, tooltip);
    remove_->setAccessibleName(tooltip);
    setAccessibleName(shown);
}

QString PersonChip::name() const { return fullName_; }

// A parent paints before its children, so the capsule lies beneath the label and the button.
void PersonChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF capsule = rect();
    // A radius of half the height rounds the ends into half circles: a chip 30 high gets a radius
    // of 15.
    InspectorChrome::paintRounded(painter, capsule, capsule.height() / 2, Theme::accentWash(),
                                  Theme::color(DovedeColor::accent, 0.32));
}

}  // namespace dovede::app
