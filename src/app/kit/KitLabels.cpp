/*
 * Makes a non-interactive label in a given font and colour, owned by its parent.
 */
#include "app/kit/KitLabels.hpp"

#include <QLabel>

namespace dovede::app::KitLabels {

QLabel* make(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    // QLabel by default guesses whether text is rich; this shows markup in a title literally.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(text);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    return label;
}

}  // namespace dovede::app::KitLabels
