#include "app/kit/text/ElidedTextLabel.hpp"

#include <QColor>
#include <QPalette>

#include <algorithm>

#include "app/kit/text/WrappedTextLayout.hpp"

namespace dovede::app {

namespace {

// A line holds at most this many characters at any width a screen offers.
constexpr qsizetype lineCharacters = 1024;

// What a label of at most `maximumLines` lines can show of `text`: no more than that many
// full lines, an ellipsis after them when text was left out. A page-long text is then never
// handed whole to the layout, the size hints or the accessibility name.
QString shownPart(const QString& text, int maximumLines) {
    if (maximumLines <= 0) return text;
    const qsizetype bound = qsizetype(maximumLines) * lineCharacters;
    if (text.size() <= bound) return text;
    return WrappedTextLayout::measuredPrefix(text, bound) + QChar(0x2026);
}

}  // namespace

ElidedTextLabel::ElidedTextLabel(const QString& text, int maximumLines, QWidget* parent)
    : WrappingLabel(shownPart(text, maximumLines), parent) {
    setObjectName("elidedTextLabel");
    setAccessibleName(this->text());
    setWordWrap(true);
    setMaximumLines(maximumLines);
    // The lines start at the top however tall a layout makes the label.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ElidedTextLabel::setText(const QString& text) {
    const QString shown = shownPart(text, maximumLines());
    if (this->text() == shown) return;
    WrappingLabel::setText(shown);
    setAccessibleName(shown);
    updateGeometry();
}

void ElidedTextLabel::setTextColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

QSize ElidedTextLabel::sizeHint() const {
    // Wider than any line is cut anyway: only a line's worth is measured.
    const int width = fontMetrics().horizontalAdvance(WrappedTextLayout::measuredPrefix(text(), lineCharacters));
    const int lines = text().isEmpty() ? 0 : 1;
    return QSize(std::min(width, 480), lines * fontMetrics().lineSpacing());
}

QSize ElidedTextLabel::minimumSizeHint() const { return QSize(0, text().isEmpty() ? 0 : fontMetrics().lineSpacing()); }

}  // namespace dovede::app
