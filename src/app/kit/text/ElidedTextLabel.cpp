#include "app/kit/text/ElidedTextLabel.hpp"

#include <QColor>
#include <QPalette>

#include <algorithm>

namespace dovede::app {

ElidedTextLabel::ElidedTextLabel(const QString& text, int maximumLines, QWidget* parent)
    : WrappingLabel(text, parent) {
    setObjectName("elidedTextLabel");
    setAccessibleName(text);
    setWordWrap(true);
    setMaximumLines(maximumLines);
    // The lines start at the top however tall a layout makes the label.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedTextLabel::setText(const QString& text) {
    if (this->text() == text) return;
    WrappingLabel::setText(text);
    setAccessibleName(text);
    updateGeometry();
}

void ElidedTextLabel::setTextColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

QSize ElidedTextLabel::sizeHint() const {
    const int width = fontMetrics().horizontalAdvance(text());
    const int lines = text().isEmpty() ? 0 : 1;
    return QSize(std::min(width, 480), lines * fontMetrics().lineSpacing());
}

QSize ElidedTextLabel::minimumSizeHint() const { return QSize(0, text().isEmpty() ? 0 : fontMetrics().lineSpacing()); }

}  // namespace dovede::app
