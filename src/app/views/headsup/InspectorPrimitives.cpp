/*
 * Builds small widgets that hold no state of their own: headings and paragraphs are KitLabels
 * labels with wrapping switched on, and the separator is a bare widget coloured through its
 * palette.
 */
#include "app/views/headsup/InspectorPrimitives.hpp"

#include <QLabel>
#include <QPalette>

#include "app/views/kit/KitLabels.hpp"
#include "app/views/kit/Theme.hpp"

namespace dovede::app::InspectorPrimitives {

QLabel* sectionLabel(const QString& title, QWidget* parent) {
    auto* label = KitLabels::make(title, Theme::font(13.5, QFont::DemiBold), Theme::ink(), parent);
    label->setObjectName("inspectorSectionLabel");
    label->setWordWrap(true);
    return label;
}

QWidget* divider(QWidget* parent) {
    auto* rule = new QWidget(parent);
    rule->setObjectName("inspectorDivider");
    rule->setFixedHeight(1);
    // A plain child widget leaves its background unpainted by default, so without the autofill the
    // Window colour set below would never show.
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, Theme::color(DovedeColor::inkFaint, 0.16));
    rule->setPalette(colours);
    return rule;
}

QLabel* paragraph(const QString& text, double points, const QColor& color, QWidget* parent) {
    auto* label = KitLabels::make(text, Theme::font(points), color, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace dovede::app::InspectorPrimitives
