#include "app/kit/text/KitLabels.hpp"

#include "app/kit/text/WrappingLabel.hpp"

namespace dovede::app::KitLabels {

QLabel* make(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    // Never wider than its container: one line is cut with an ellipsis, wrapped lines
    // break inside a word too long for the width.
    auto* label = new WrappingLabel(text, parent);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    return label;
}

}  // namespace dovede::app::KitLabels
