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

QLabel* makeWrapped(const QString& text, const QFont& font, const QColor& color, int maximumLines, QWidget* parent) {
    auto* label = static_cast<WrappingLabel*>(make(text, font, color, parent));
    label->setWordWrap(true);
    label->setMaximumLines(maximumLines);
    return label;
}

}  // namespace dovede::app::KitLabels
