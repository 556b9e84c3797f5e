/*
 * Builds the small text and separator widgets that inspectors are put together from. The functions
 * keep no state: fonts and colours are read from Theme when a widget is made, so it does not
 * follow a later change by itself. Widgets are made under the caller's parent and returned for the
 * caller to place. The whole-text button is the exception, as it goes straight into the layout
 * passed in.
 */
#include "app/screens/headsup/InspectorPrimitives.hpp"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "app/kit/text/KitLabels.hpp"
#include "app/kit/Theme.hpp"
#include "app/kit/text/WholeTextReveal.hpp"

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
    // A plain child widget does not fill itself with its Window colour; without this the palette
    // set below would not show.
    rule->setAutoFillBackground(true);
    QPalette colours = rule->palette();
    colours.setColor(QPalette::Window, Theme::color(DovedeColor::inkFaint, 0.16));
    rule->setPalette(colours);
    return rule;
}

QWidget* heading(const QString& title, const QString& subtitle, const QString& subtitleName, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName("inspectorHeading");
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QFont titleFont = Theme::font(19, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.35);
    auto* titleLabel = KitLabels::make(title, titleFont, Theme::ink(), block);
    titleLabel->setObjectName("inspectorHeadingTitle");
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    auto* subtitleLabel = paragraph(subtitle, 12.5, Theme::inkMeta(), block);
    subtitleLabel->setObjectName(subtitleName);
    column->addWidget(subtitleLabel);
    return block;
}

QLabel* paragraph(const QString& text, double points, const QColor& color, QWidget* parent) {
    auto* label = KitLabels::make(text, Theme::font(points), color, parent);
    label->setWordWrap(true);
    return label;
}

void addWholeTextWhenElided(QVBoxLayout* layout, SharedText text, const QString& title, const QString& name,
                            QWidget* parent, std::size_t shownCharacters) {
    // A title of "Full note" gives the button texts "Show full note" and "Hide full note"; the
    // title itself is handed on with its capitals.
    const QString words = title.toLower();
    auto* reveal = WholeTextReveal::whenElided(std::move(text), shownCharacters,
                                               {QStringLiteral("Show ") + words, QStringLiteral("Hide ") + words, name, title},
                                               parent);
    // Null means the text was short enough to be shown whole, and the layout stays as it was.
    if (reveal != nullptr) layout->addWidget(reveal);
}

}  // namespace dovede::app::InspectorPrimitives
